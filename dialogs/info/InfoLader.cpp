#include "core/Systemgrund.h"
#include "dialogs/info/InfoModul.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>

namespace velorin {

namespace {

QString Meldung(const QString& grund) {
    return QStringLiteral("Die Programminformation kann nicht angezeigt werden.\n") + grund;
}

// Why the module did not load, in German where the file itself tells; the loader's own words
// only for what is left (a damaged file or one for another system).
QString LadeGrund(const QString& pfad, const QLibrary& modul) {
    const QFileInfo info(pfad);
    const QString ort = QDir::toNativeSeparators(pfad) + QStringLiteral(": ");
    if (!info.exists()) return ort + QString::fromStdString(SystemGrund(ENOENT));
    if (!info.isFile()) return ort + QString::fromUtf8(KeineGewoehnlicheDatei);
    if (!info.isReadable()) return ort + QString::fromStdString(SystemGrund(EACCES));
    return ort + QStringLiteral("kein ladbares Programmmodul (%1)").arg(modul.errorString());
}

} // namespace

int InfoModulZeigen(const QString& ordner, const TInfoAufruf& aufruf, QString* fehler) {
    // Only the module of the program's own folder, never one found on a search path.
    const QString pfad = QDir(ordner).absoluteFilePath(QLatin1String(InfoModulDatei));
    QLibrary modul(pfad);
    // The module stays loaded once it is: QLibrary does not unload it when this object goes.
    if (!modul.load()) {
        if (fehler) *fehler = Meldung(LadeGrund(pfad, modul));
        return -1;
    }
    const auto kennung = reinterpret_cast<TInfoKennung>(modul.resolve(InfoModulKennungEinstieg));
    const auto zeigen = reinterpret_cast<TInfoZeigen>(modul.resolve(InfoModulZeigenEinstieg));
    // A module of another build may expect other data: it is not called.
    if (kennung == nullptr || zeigen == nullptr ||
        QLatin1String(kennung()) != QLatin1String(VELORIN_INFO_KENNUNG)) {
        if (fehler)
            *fehler = Meldung(pfad + QStringLiteral(" gehört nicht zu dieser Programmversion."));
        return -1;
    }
    QString grund;
    const int ergebnis = zeigen(aufruf, &grund);
    if (ergebnis < 0 && fehler) *fehler = Meldung(grund);
    return ergebnis;
}

} // namespace velorin
