/*
 * Builds the modal Info dialog with two tabs: one shows a local HTML document from the program
 * folder in an editable view, the other fetches the version history by http, https or file URL and
 * can start the update program. Every text reaches a view through InhaltSetzen, which first checks
 * the raw markup with Pruefen and then the parsed document with LayoutPruefen; across these
 * helpers an empty returned string means success and any other string is the reason shown to the
 * user. Downloads start in Navigieren, which keeps the one current reply in FAntwort, and end in
 * AntwortFertig, which ignores replies that are no longer current. ShowInfoForm fills the dialog,
 * selects the tab with signals blocked, loads that tab once through FormShow and only then runs
 * exec; later tab switches reload through pcInfoTabWechsel.
 */
#include "dialogs/info/Infodialog.h"

#include "core/Textform.h"
#include "dialogs/Meldung.h"
#include "dialogs/info/SeitenPruefung.h"
#include "settings/Adressen.h"
#include "settings/SteuerVar.h"
#include "system/ShellDienste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace velorin {

namespace {

// A history page is a few kilobytes; anything far larger is not what we asked for.
constexpr qint64 MaxSeitenGroesse = 4 * 1024 * 1024;
// A stalled connection must not leave the tab waiting for ever.
constexpr int TransferTimeoutMs = 20000;
// Passed to QNetworkRequest::setMaximumRedirectsAllowed in Navigieren; a longer chain ends the
// reply with an error, which shows FehlerSeite.
constexpr int MaxUmleitungen = 5;

// Shown by WebBrowser1NavigateError for an invalid URL, an unsupported scheme, a network error or
// a non-2xx HTTP status, not only for a missing connection.
const char* const FehlerSeite = "<h1 style=\"font-family:arial; font-size:medium\">"
                                "Es wurde keine Internetverbindung erkannt</h1>";
// Shown instead of a page that arrived but is beyond what the view can show; %1 is the reason.
const char* const NichtDarstellbarSeite =
    "<h1 style=\"font-family:arial; font-size:medium\">Die Seite kann nicht angezeigt "
    "werden</h1><p style=\"font-family:arial\">%1</p>";

// The document is read whole; a few kilobytes are expected.
constexpr qint64 MaxDokumentGroesse = 4 * 1024 * 1024;
// Pictures of the document, checked before they are decoded.
constexpr qint64 MaxBildDatei = 8 * 1024 * 1024;
// Used twice: as the largest width and height a picture may declare before TDokumentAnsicht
// decodes it, and as the extra height LayoutPruefen adds for every image character.
constexpr int MaxBildKante = 2048;
// Qt's text layout stops making progress once a document grows taller than 2^23 pixels, so an
// estimate of the height must stay well below.
constexpr qreal MaxHoehe = 4000000;

// Maps a finding of the page check to the German reason shown to the user; Ok gives an empty
// string, which callers read as no objection.
QString GrenzeText(TSeitenBefund befund) {
    switch (befund) {
    case TSeitenBefund::Ok:
        break;
    case TSeitenBefund::ZuGross:
        return QStringLiteral("Der Inhalt ist zu groß.");
    case TSeitenBefund::ZuVielText:
        return QStringLiteral("Der Inhalt enthält zu viel Text.");
    case TSeitenBefund::ZuVieleElemente:
        return QStringLiteral("Der Inhalt enthält zu viele Elemente.");
    case TSeitenBefund::ZuTief:
        return QStringLiteral("Der Inhalt ist zu tief verschachtelt.");
    case TSeitenBefund::ZuVieleTabellen:
        return QStringLiteral("Der Inhalt enthält zu viele oder zu tief verschachtelte Tabellen.");
    case TSeitenBefund::ZuVieleListenpunkte:
        return QStringLiteral("Der Inhalt enthält zu viele Listenpunkte.");
    case TSeitenBefund::ZuLangesWort:
        return QStringLiteral("Der Inhalt enthält zu lange Zeichenfolgen ohne Leerzeichen.");
    case TSeitenBefund::ZuVielStil:
        return QStringLiteral("Die Formatvorlagen des Inhalts sind zu umfangreich.");
    case TSeitenBefund::ZuAufwendig:
        return QStringLiteral("Der Inhalt ist zu umfangreich.");
    case TSeitenBefund::Mehrdeutig:
        return QStringLiteral("Der Inhalt enthält ungültige Auszeichnungen.");
    }
    // Reached for Ok and for any value outside the listed enumerators, so both count as no
    // objection.
    return QString();
}

// Kept apart from GrenzeText because it comes from the height estimate of LayoutPruefen, not from
// a TSeitenBefund.
const QString& ZuLangText() {
    static const QString text = QStringLiteral("Der Inhalt wäre für die Anzeige zu lang.");
    return text;
}

// Views the QString's UTF-16 buffer in place, without copying, and hands it to the HTML or the
// plain-text check; the view is only valid while text is alive, which holds for the duration of
// the call.
TSeitenBefund Pruefen(const QString& text, bool html) {
    const std::u16string_view roh(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
    return html ? HtmlPruefen(roh) : TextPruefen(roh);
}

// Height of one line in the given character format, generously: twice the font size, scaled
// by any proportional line height, plus any fixed one.
qreal ZeilenHoehe(const QTextCharFormat& zeichen, const QTextBlockFormat& block,
                  const QFont& standard, qreal dpi) {
    // Missing font properties are taken from the document's default font; a font given in pixels
    // is used as is, a point size is converted with the screen's dpi.
    const QFont schrift = zeichen.font().resolve(standard);
    // Example: a 12 pt font at 96 dpi gives 12 * 96 / 72 = 16 pixels.
    qreal groesse = schrift.pixelSize() > 0 ? schrift.pixelSize() : schrift.pointSizeF() * dpi / 72;
    // HTML's relative font sizes scale by at most 2.4.
    if (zeichen.hasProperty(QTextFormat::FontSizeAdjustment)) groesse *= 3;
    // The absolute value is used both as a percentage and as a fixed amount, so either reading of
    // the block's line height is covered.
    const qreal hoehe = std::abs(block.lineHeight());
    // Example: 16 pixels with no line height gives 2 * 16 * 1 + 0 = 32; with a line height of 150
    // it gives 2 * 16 * 1.5 + 150 = 198.
    return 2 * groesse * std::max<qreal>(1, hoehe / 100) + hoehe;
}

// What Qt's layout is given, checked on the document before it is laid out. Tables nest in the
// document as Qt's importer places them, which may be deeper than in the page (a table behind
// another one's last cell can land in that cell); the layout repeats a cell's work for every
// table around it. The height is bounded from above as if every character stood on a line of
// its own; margins, paddings, borders and spacings count whatever their sign, and NaN or
// infinity fail. Returns the reason when the document is beyond the bounds.
QString LayoutPruefen(const QTextDocument& doc, qreal dpi, qreal* gesamt = nullptr) {
    // The limits for depth, nested tables and cells come from TSeitenGrenzen's defaults.
    const TSeitenGrenzen grenzen;
    struct TRahmen {
        QTextFrame* Rahmen;
        std::size_t Tabellen;
        std::size_t Tiefe;
    };
    // Frames are walked depth first with an explicit stack rather than recursion, so deep nesting
    // cannot exhaust the call stack before the depth check rejects it.
    std::vector<TRahmen> offen{{doc.rootFrame(), 0, 0}};
    std::uint64_t zellen = 0;
    qreal h = 0;
    while (!offen.empty()) {
        TRahmen r = offen.back();
        offen.pop_back();
        // Checked as each frame is taken from the stack, so a frame one level too deep fails
        // before any of its children are visited.
        if (r.Tiefe > grenzen.Tiefe) return GrenzeText(TSeitenBefund::ZuTief);
        const QTextFrameFormat ff = r.Rahmen->frameFormat();
        h += std::abs(ff.topMargin()) + std::abs(ff.bottomMargin()) + 2 * std::abs(ff.padding()) +
             2 * std::abs(ff.border()) + std::abs(ff.height().rawValue());
        // Only frames that are tables raise the table count that their children inherit.
        if (auto* tabelle = qobject_cast<QTextTable*>(r.Rahmen)) {
            ++r.Tabellen;
            const std::uint64_t flaeche = std::uint64_t(tabelle->rows()) * tabelle->columns();
            if (r.Tabellen > grenzen.Tabellentiefe)
                return GrenzeText(TSeitenBefund::ZuVieleTabellen);
            // Each cell is weighted by two to the power of the tables around it, since the layout
            // repeats work for each enclosing table. Example: a 3 by 4 table inside one other
            // table adds 12 << 1 = 24.
            zellen += flaeche << (r.Tabellen - 1);
            if (zellen > grenzen.Zellen) return GrenzeText(TSeitenBefund::ZuVieleTabellen);
            const QTextTableFormat tf = tabelle->format();
            // One spacing, two paddings and two borders per row, plus one more for the edge below
            // the last row.
            h += (tabelle->rows() + 1) *
                 (std::abs(tf.cellSpacing()) + 2 * std::abs(tf.cellPadding()) +
                  2 * std::abs(tf.border()));
            for (int zeile = 0; zeile < tabelle->rows(); ++zeile) {
                for (int spalte = 0; spalte < tabelle->columns(); ++spalte) {
                    const QTextTableCellFormat zf =
                        tabelle->cellAt(zeile, spalte).format().toTableCellFormat();
                    h += std::abs(zf.topPadding()) + std::abs(zf.bottomPadding()) +
                         std::abs(zf.topBorder()) + std::abs(zf.bottomBorder());
                }
            }
        }
        // Children inherit the table count and one more level of depth.
        for (QTextFrame* kind : r.Rahmen->childFrames())
            offen.push_back({kind, r.Tabellen, r.Tiefe + 1});
    }
    const QFont standard = doc.defaultFont();
    // The loop stops as soon as the estimate passes MaxHoehe; a NaN makes the comparison false and
    // stops it as well.
    for (QTextBlock block = doc.begin(); block.isValid() && h <= MaxHoehe; block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        h += std::abs(bf.topMargin()) + std::abs(bf.bottomMargin());
        // One line for the block itself, so empty blocks also count.
        h += ZeilenHoehe(block.charFormat(), bf, standard, dpi);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment teil = it.fragment();
            const QTextCharFormat cf = teil.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat bild = cf.toImageFormat();
                // Each image character adds its declared width and height plus the largest edge a
                // loaded picture may have, whatever size the picture actually has.
                h += teil.length() *
                     (std::abs(bild.width()) + std::abs(bild.height()) + MaxBildKante);
            } else {
                // Every character is counted as a line of its own.
                h += teil.length() * ZeilenHoehe(cf, bf, standard, dpi);
            }
        }
    }
    // Written as a negated comparison so that NaN, which is never less than or equal, also fails.
    if (!(h <= MaxHoehe)) return ZuLangText();
    // The total is only reported on success; callers add it to other totals.
    if (gesamt != nullptr) *gesamt = h;
    return QString();
}

QString Anwendungstitel() {
    return QGuiApplication::applicationDisplayName();
}

// The status tip carries the text LangerHinweis derives from the hint; when the mouse passes,
// TfrmInfo::event shows it in the status bar.
void HintSetzen(QWidget* control, const QString& hint) {
    control->setProperty("Hint", hint);
    control->setStatusTip(QString::fromStdString(std::string(LangerHinweis(hint.toStdString()))));
}

// The program's picture: a small wind triangle, unless the application has an icon of its own.
QPixmap ProgrammBild(int groesse) {
    // The application's icon wins when one is set; otherwise the picture below is drawn at the
    // requested size.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) return icon.pixmap(groesse, groesse);
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    // Corner radius and both pen widths scale with the size. Example: for 56 pixels the radius is
    // 56 / 6 ≈ 9.3, the triangle's pen 3.5 and the line's pen 2.8.
    p.drawRoundedRect(QRectF(0.5, 0.5, groesse - 1.0, groesse - 1.0), groesse / 6.0, groesse / 6.0);
    const double g = groesse;
    QPainterPath dreieck;
    dreieck.moveTo(0.2 * g, 0.8 * g);
    dreieck.lineTo(0.5 * g, 0.18 * g);
    dreieck.lineTo(0.82 * g, 0.62 * g);
    dreieck.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, g / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(dreieck);
    p.setPen(QPen(QColor(0xff, 0xd0, 0x40), g / 20.0));
    p.drawLine(QPointF(0.2 * g, 0.8 * g), QPointF(0.2 * g, 0.12 * g));
    return bild;
}

// Why a file could not be opened, in the words the user's system would use.
QString OeffnenFehlerGrund(const QFileInfo& info, const QFile& datei) {
    // The checks go from the general to the specific; only when the path exists, is a file and is
    // readable does QFile's own message explain the failure.
    if (!info.exists()) return QStringLiteral("Das System kann die angegebene Datei nicht finden.");
    if (!info.isFile()) return QStringLiteral("Der Pfad bezeichnet keine Datei.");
    if (!info.isReadable()) return QStringLiteral("Zugriff verweigert.");
    return datei.errorString();
}

// The charset of a Content-Type header wins; without one, QStringConverter looks in the bytes
// themselves for a byte order mark or an HTML meta charset; failing both, UTF-8 is used.
QString Dekodieren(const QByteArray& daten, const QByteArray& contentType) {
    QStringConverter::Encoding kodierung = QStringConverter::Utf8;
    // The position is looked up in a lowered copy but used on the original; ASCII lowering keeps
    // every byte in place, so the offsets agree.
    const int pos = contentType.toLower().indexOf("charset=");
    if (pos >= 0) {
        QByteArray name = contentType.mid(pos + 8);
        const int ende = name.indexOf(';');
        if (ende >= 0) name.truncate(ende);
        name = name.trimmed();
        // Example: "text/html; charset=\"UTF-8\"; x" yields "UTF-8" after cutting at the
        // semicolon, trimming and removing the quotes.
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        // Pages that name another legacy code page are closest to Latin-1.
        kodierung =
            QStringConverter::encodingForName(name.constData()).value_or(QStringConverter::Latin1);
    } else if (const auto html = QStringConverter::encodingForHtml(daten)) {
        kodierung = *html;
    }
    QStringDecoder decoder(kodierung);
    return decoder.decode(daten);
}

// A non-empty value of the environment variable named by VersionsHistorieVariable replaces the
// address the program passes in.
QString VersionsHistorieAdresse(const QString& gegeben) {
    const QString ersatz = qEnvironmentVariable(VersionsHistorieVariable);
    return ersatz.isEmpty() ? gegeben : ersatz;
}

} // namespace

// Returns an empty byte array for every request, so the history page never loads pictures, style
// sheets or other resources.
QVariant TWebBrowser::loadResource(int type, const QUrl& name) {
    Q_UNUSED(type);
    Q_UNUSED(name);
    // Empty rather than nothing: for nothing, Qt would read file URLs itself.
    return QVariant(QByteArray());
}

// Tooltips are swallowed, so link targets and titles from the downloaded page are not shown.
bool TWebBrowser::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) return true;
    return QTextBrowser::event(e);
}

bool TDokumentAnsicht::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) return true;
    return QTextEdit::event(e);
}

QVariant TDokumentAnsicht::loadResource(int type, const QUrl& name) {
    QImage bild;
    // canonicalFilePath is empty when the folder does not exist, which turns off all picture
    // loading.
    const QString ordner = QFileInfo(FBildOrdner).canonicalFilePath();
    if (type == QTextDocument::ImageResource && name.isLocalFile() && !ordner.isEmpty()) {
        const QFileInfo datei(name.toLocalFile());
        const QString pfad = datei.canonicalFilePath();
        // The added slash keeps a sibling folder whose name merely begins with the same letters
        // from matching; canonical paths resolve symbolic links and ".." first.
        if (pfad.startsWith(ordner + QLatin1Char('/')) && datei.isFile() &&
            datei.size() <= MaxBildDatei) {
            QImageReader leser(pfad);
            // QImageReader::size reads only the header, so an oversized picture is refused before
            // any pixels are decoded.
            const QSize groesse = leser.size();
            if (groesse.isValid() && groesse.width() <= MaxBildKante &&
                groesse.height() <= MaxBildKante)
                bild = leser.read();
        }
    }
    // A null picture rather than nothing, so that Qt does not read the file itself.
    return bild;
}

void TDokumentAnsicht::insertFromMimeData(const QMimeData* source) {
    // Pasted or dropped text comes from anywhere: what could not be shown is not taken. Rich text
    // beyond the bounds is taken as plain text.
    if (source == nullptr) return;
    // Both the existing document and the pasted part are measured with the view's dpi, so their
    // heights can be added.
    const qreal dpi = logicalDpiY();
    qreal bisher = 0;
    // When the document is already beyond the bounds, or has no valid estimate, nothing is pasted.
    if (!LayoutPruefen(*document(), dpi, &bisher).isEmpty()) return;
    QString html;
    if (acceptRichText() && source->hasHtml()) html = source->html();
    const QString text = source->text();
    QTextDocumentFragment teil;
    // HTML is used only when rich text is accepted and it passes the markup check; otherwise the
    // plain text of the same data is tried, so rich text beyond the bounds can still arrive as
    // plain text.
    if (!html.isEmpty() && Pruefen(html, true) == TSeitenBefund::Ok)
        teil = QTextDocumentFragment::fromHtml(html, document());
    else if (!text.isEmpty() && Pruefen(text, false) == TSeitenBefund::Ok)
        teil = QTextDocumentFragment::fromPlainText(text);
    if (teil.isEmpty()) return;
    // The part is measured in a separate document with the same default font, since a bare
    // fragment has no layout of its own.
    QTextDocument probe;
    probe.setDefaultFont(document()->defaultFont());
    QTextCursor(&probe).insertFragment(teil);
    qreal dazu = 0;
    // Example: with 3,000,000 pixels already there, a part estimated at 1,200,000 is refused
    // because the sum passes 4,000,000.
    if (!LayoutPruefen(probe, dpi, &dazu).isEmpty() || !(bisher + dazu <= MaxHoehe)) return;
    textCursor().insertFragment(teil);
    ensureCursorVisible();
}

// Returns an empty string on success; otherwise the reason, and the view keeps its previous
// document unchanged.
QString InhaltSetzen(QTextEdit* view, const QString& text, bool html, const QUrl& basis) {
    const TSeitenBefund befund = Pruefen(text, html);
    if (befund != TSeitenBefund::Ok) return GrenzeText(befund);
    // Read into a document of its own, which the view takes only once its height is known; the
    // view is its parent, so that resources are asked of the view.
    auto doc = std::make_unique<QTextDocument>(view);
    doc->setDefaultFont(view->font());
    doc->setBaseUrl(basis);
    // Undo is off while the document is filled, so loading is not recorded as an undoable step; it
    // is turned back on for the reader's own edits.
    doc->setUndoRedoEnabled(false);
    if (html)
        doc->setHtml(text);
    else
        doc->setPlainText(text);
    const QString grund = LayoutPruefen(*doc, view->logicalDpiY());
    // On failure the unique_ptr deletes the parsed document, which the view never saw.
    if (!grund.isEmpty()) return grund;
    doc->setUndoRedoEnabled(true);
    // The view frees the document it made itself, but not one of ours.
    std::unique_ptr<QTextDocument> alt(view->document()->parent() == view ? view->document()
                                                                          : nullptr);
    // The new document is installed before alt deletes the old one at the end of the function, so
    // the view never points at a freed document. Documents from earlier calls also have the view
    // as parent and are freed here in turn.
    view->setDocument(doc.release());
    return QString();
}

TfrmInfo::TfrmInfo(QWidget* parent, const QString& programmOrdner)
    : QDialog(parent),
      FProgrammOrdner(programmOrdner.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : programmOrdner) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Info"));
    Aufbauen();
    // Created after Aufbauen; no network request can start before the first FormShow or tab
    // switch.
    FNetz = new QNetworkAccessManager(this);
    resize(552, 567);
}

TfrmInfo::~TfrmInfo() {
    if (FAntwort) {
        // Disconnected first because abort emits finished, which would otherwise call
        // AntwortFertig on a dialog being destroyed.
        FAntwort->disconnect(this);
        FAntwort->abort();
    }
}

void TfrmInfo::Aufbauen() {
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    // Tab order matters: index 0 is the program tab and index 1 the version tab, the values
    // AktivePageIndex selects.
    pcInfo = new QTabWidget(this);
    pcInfo->setObjectName(QStringLiteral("pcInfo"));
    haupt->addWidget(pcInfo, 1);
    ProgrammSeiteAufbauen();
    pcInfo->addTab(tsProgramm, QStringLiteral("Programm"));
    VersionsSeiteAufbauen();
    pcInfo->addTab(tsAktVers, QStringLiteral("aktuelle Version beziehen"));
    // Connected after both tabs are added, so adding the first tab does not start a load during
    // construction.
    connect(pcInfo, &QTabWidget::currentChanged, this, &TfrmInfo::pcInfoTabWechsel);

    KnopfLeisteAufbauen();
    haupt->addWidget(suiPnlButton);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    haupt->addWidget(StatusBar1);
}

// Program tab: name, picture, versions, rights notice and the document.
void TfrmInfo::ProgrammSeiteAufbauen() {
    tsProgramm = new QWidget;
    tsProgramm->setObjectName(QStringLiteral("tsProgramm"));
    auto* programm = new QVBoxLayout(tsProgramm);
    lblProgramm = new QLabel(tsProgramm);
    lblProgramm->setObjectName(QStringLiteral("lblProgramm"));
    lblProgramm->setAlignment(Qt::AlignCenter);
    lblProgramm->setWordWrap(true);
    QFont gross = lblProgramm->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.6);
    lblProgramm->setFont(gross);
    programm->addWidget(lblProgramm);

    auto* streifen = new QWidget(tsProgramm);
    streifen->setFixedHeight(74);
    auto* streifenLayout = new QHBoxLayout(streifen);
    streifenLayout->setContentsMargins(4, 4, 4, 4);
    Image1 = new QLabel(streifen);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProgrammBild(56));
    Image1->setFixedSize(64, 64);
    Image1->setAlignment(Qt::AlignCenter);
    streifenLayout->addWidget(Image1);
    auto* texte = new QVBoxLayout;
    lblProgVers = new QLabel(QStringLiteral("Version"), streifen);
    lblProgVers->setObjectName(QStringLiteral("lblProgVers"));
    lblCopyright = new QLabel(streifen);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    texte->addStretch(1);
    texte->addWidget(lblProgVers);
    texte->addWidget(lblCopyright);
    texte->addStretch(1);
    streifenLayout->addLayout(texte, 1);
    programm->addWidget(streifen);

    // Editable for the reader's own notes; nothing typed is kept.
    RichEdit1 = new TDokumentAnsicht(tsProgramm);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setAcceptRichText(true);
    programm->addWidget(RichEdit1, 1);
}

// Version tab: the history page and the update button.
void TfrmInfo::VersionsSeiteAufbauen() {
    tsAktVers = new QWidget;
    tsAktVers->setObjectName(QStringLiteral("tsAktVers"));
    auto* aktVers = new QVBoxLayout(tsAktVers);
    aktVers->setContentsMargins(0, 0, 0, 0);
    aktVers->setSpacing(0);
    WebBrowser1 = new TWebBrowser(tsAktVers);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Both are off so that every click reaches WebBrowser1AnchorClicked, which decides what a link
    // may open.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &TfrmInfo::WebBrowser1AnchorClicked);
    aktVers->addWidget(WebBrowser1, 1);
    auto* knopfStreifen = new QWidget(tsAktVers);
    knopfStreifen->setFixedHeight(66);
    knopfStreifen->setAutoFillBackground(true);
    QPalette weiss = knopfStreifen->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    knopfStreifen->setPalette(weiss);
    auto* knopfLayout = new QHBoxLayout(knopfStreifen);
    knopfLayout->setContentsMargins(10, 10, 10, 10);
    btnVersionshistorie =
        new QPushButton(QStringLiteral("Änderungshistorie abrufen"), knopfStreifen);
    btnVersionshistorie->setObjectName(QStringLiteral("btnVersionshistorie"));
    btnVersionshistorie->setAutoDefault(false);
    // The two hint texts differ in their leading character; what that character means is decided
    // by LangerHinweis.
    HintSetzen(btnVersionshistorie,
               QStringLiteral("|lädt die akutelle Liste der Programmänderungen zur Anzeige "
                              "herunter"));
    connect(btnVersionshistorie, &QPushButton::clicked, this, &TfrmInfo::btnVersionshistorieClick);
    btnAktualisieren = new QPushButton(QStringLiteral("Programm aktualisieren"), knopfStreifen);
    btnAktualisieren->setObjectName(QStringLiteral("btnAktualisieren"));
    // Enter in the dialog must never start the update by accident.
    btnAktualisieren->setAutoDefault(false);
    HintSetzen(btnAktualisieren,
               QStringLiteral("bringt das Programm bei bestehender Internetverbindung auf den "
                              "aktuellen Stand"));
    connect(btnAktualisieren, &QPushButton::clicked, this, &TfrmInfo::btnAktualisierenClick);
    knopfLayout->addWidget(btnVersionshistorie);
    knopfLayout->addStretch(1);
    knopfLayout->addWidget(btnAktualisieren);
    aktVers->addWidget(knopfStreifen);
}

// Bottom panel: the wish of success and "zurück".
void TfrmInfo::KnopfLeisteAufbauen() {
    suiPnlButton = new QWidget(this);
    suiPnlButton->setObjectName(QStringLiteral("suiPnlButton"));
    suiPnlButton->setFixedHeight(66);
    suiPnlButton->setAutoFillBackground(true);
    auto* unten = new QHBoxLayout(suiPnlButton);
    unten->setContentsMargins(10, 10, 10, 10);
    ErfolgLabel = new QLabel(QStringLiteral("Viel Erfolg beim Erlernen ..."), suiPnlButton);
    ErfolgLabel->setObjectName(QStringLiteral("ErfolgLabel"));
    QFont fett = ErfolgLabel->font();
    fett.setBold(true);
    ErfolgLabel->setFont(fett);
    btnZurueck = new QPushButton(QStringLiteral("zurück"), suiPnlButton);
    btnZurueck->setObjectName(QStringLiteral("btnZurueck"));
    btnZurueck->setDefault(true);
    HintSetzen(btnZurueck, QStringLiteral("|schließt das Info-Fenster"));
    // Passes mrCancel directly; done would turn a plain reject into the same value.
    connect(btnZurueck, &QPushButton::clicked, this, [this] { done(mrCancel); });
    unten->addWidget(ErfolgLabel);
    unten->addStretch(1);
    unten->addWidget(btnZurueck);
}

int TfrmInfo::ShowInfoForm(int AktivePageIndex, const TTheme& Theme,
                           const TNotifyEvent& OnCloseFunction, const QString& ProgramVersion,
                           const QString& URLVersionHistory, const QString& ButtonCaption,
                           const QString& ErfolgLabelCaption, const QString& CopyRight,
                           const QString& UpdateExeName, const QString& ProgramName,
                           QWidget* parent, const QString& programmOrdner) {
    // Owned by the unique_ptr, so the dialog is freed on every return path, including after exec.
    std::unique_ptr<TfrmInfo> dlg(new TfrmInfo(parent, programmOrdner));
    // The look itself comes from the design applied to the whole application.
    dlg->FTheme = Theme;

    if (!ProgramName.isEmpty()) {
        dlg->SetProgrammName(ProgramName);
    } else {
        const QString titel = Anwendungstitel();
        // Example: a title "Name Version 2.1" gives the name "Name"; a title without " Version" is
        // used whole.
        const int pos = titel.indexOf(QStringLiteral(" Version"));
        dlg->SetProgrammName(pos >= 0 ? titel.left(pos) : titel);
    }
    dlg->FProgramVersion = ProgramVersion;
    dlg->btnZurueck->setText(ButtonCaption);
    dlg->FErfolgLabelCaption = ErfolgLabelCaption;
    dlg->lblCopyright->setText(CopyRight);
    dlg->FUpdateExeName = UpdateExeName;
    // Passed through VersionsHistorieAdresse, so the environment variable overrides even this
    // address.
    dlg->FURLVersionHistory = VersionsHistorieAdresse(URLVersionHistory);
    dlg->setMinimumHeight(500);
    {
        // The content is loaded once below, not for this selection as well.
        const QSignalBlocker stumm(dlg->pcInfo);
        // An index outside the tabs falls back to the program tab.
        const bool gueltig = AktivePageIndex >= 0 && AktivePageIndex < dlg->pcInfo->count();
        dlg->pcInfo->setCurrentIndex(gueltig ? AktivePageIndex : 0);
    }
    dlg->OnCloseFunction = OnCloseFunction;

    QString fehler;
    // On failure the dialog is destroyed before the message appears, and the caller receives
    // mrCancel without the dialog ever being shown.
    if (!dlg->FormShow(&fehler)) {
        dlg.reset();
        Melden(parent, fehler);
        return mrCancel;
    }
    return dlg->exec();
}

// Fills the long overload from the settings and the version list; an empty history address in the
// settings falls back to the built-in velorin::URLVersionHistory.
int TfrmInfo::ShowInfoForm(QWidget* parent, const TSteuerVar& SteuerVar,
                           const QStringList& VersionInfo, const TNotifyEvent& OnCloseFunction,
                           int AktivePageIndex, const QString& programmOrdner) {
    QString adresse = QString::fromStdString(SteuerVar.URLVersionHistory);
    if (adresse.isEmpty()) adresse = QString::fromUtf8(velorin::URLVersionHistory);
    return ShowInfoForm(AktivePageIndex, SteuerVar.Theme, OnCloseFunction,
                        ValueOf(VersionInfo, QStringLiteral("Product Version")), adresse,
                        QString::fromUtf8(InfoButtonCaption),
                        QString::fromUtf8(InfoErfolgLabelCaption), QString::fromUtf8(InfoCopyRight),
                        QString::fromUtf8(InfoUpdateExeName), QString::fromUtf8(InfoProgramName),
                        parent, programmOrdner);
}

QString TfrmInfo::ProgrammName() const {
    return lblProgramm->text();
}

void TfrmInfo::SetProgrammName(const QString& value) {
    lblProgramm->setText(value);
}

void TfrmInfo::SetFileVersion(const QString& value) {
    FFileVersion = value;
    UpdateVersionLabel();
}

void TfrmInfo::SetProgramVersion(const QString& value) {
    FProgramVersion = value;
    UpdateVersionLabel();
}

void TfrmInfo::UpdateVersionLabel() {
    lblProgVers->setText(QStringLiteral(" Datei-Version: ") + FFileVersion +
                         QStringLiteral(", Programm-Version: ") + FProgramVersion);
}

// Every route out of the dialog other than an explicit result therefore reports mrCancel.
void TfrmInfo::done(int result) {
    // Closing by the title bar or Escape counts as "zurück".
    QDialog::done(result == QDialog::Rejected ? mrCancel : result);
}

bool TfrmInfo::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::StatusTip:
        // Status tips are shown here and consumed, so they appear in the dialog's own status bar.
        HinweisAnzeigen(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    case QEvent::WindowActivate:
        // Runs on every activation, not only the first, so the file version and the success text
        // are set again each time the window comes to the front.
        FormActivate();
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

bool TfrmInfo::FormShow(QString* fehler) {
    return pcInfoChange(fehler);
}

bool TfrmInfo::pcInfoChange(QString* fehler) {
    // The document is read again on every switch to the program tab, which replaces anything the
    // reader typed.
    if (pcInfo->currentWidget() == tsProgramm) return DokumentLaden(fehler);
    // Any other tab fetches the history again, replacing a request still in flight.
    Navigieren(QUrl(FURLVersionHistory));
    return true;
}

void TfrmInfo::pcInfoTabWechsel() {
    QString fehler;
    if (!pcInfoChange(&fehler)) Melden(this, fehler);
}

void TfrmInfo::FormActivate() {
    QStringList liste;
    // The file version is taken from the "File Version" entry of the list LoadVersionInfo fills; a
    // missing entry leaves whatever ValueOf returns for it.
    LoadVersionInfo(liste);
    SetFileVersion(ValueOf(liste, QStringLiteral("File Version")));
    frmInfoAufbau();
}

void TfrmInfo::frmInfoAufbau() {
    ErfolgLabel->setText(FErfolgLabelCaption);
    QPalette pal = suiPnlButton->palette();
    // Gives the bottom panel the dialog's current window colour, so it follows the palette of the
    // applied design.
    pal.setColor(QPalette::Window, palette().color(QPalette::Window));
    suiPnlButton->setPalette(pal);
}

void TfrmInfo::HinweisAnzeigen(const QString& hint) {
    StatusBar1->showMessage(hint);
}

bool TfrmInfo::DokumentLaden(QString* fehler) {
    const QString pfad = QDir(FProgrammOrdner).filePath(QString::fromUtf8(InfoDokumentName));
    const QFileInfo info(pfad);
    QFile datei(pfad);
    QString grund;
    // The isFile check comes first, so a folder of that name is reported by OeffnenFehlerGrund
    // instead of being opened.
    if (!info.isFile() || !datei.open(QIODevice::ReadOnly)) {
        grund = OeffnenFehlerGrund(info, datei);
    } else {
        // One byte more than the limit is read, so a larger file is detected without reading it
        // whole. Example: a file of exactly 4 MiB passes, one of 4 MiB plus one byte is refused.
        const QByteArray daten = datei.read(MaxDokumentGroesse + 1);
        if (daten.size() > MaxDokumentGroesse) {
            grund = GrenzeText(TSeitenBefund::ZuGross);
        } else {
            // The picture folder is set before the HTML is parsed, because pictures are requested
            // from the view while setHtml runs.
            RichEdit1->SetBildOrdner(info.absolutePath());
            // No Content-Type is given, so the encoding comes from a byte order mark or meta
            // charset in the file, else UTF-8; the trailing slash makes relative references
            // resolve inside the program folder.
            grund = InhaltSetzen(RichEdit1, Dekodieren(daten, QByteArray()), true,
                                 QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
        }
    }
    if (grund.isEmpty()) return true;
    if (fehler != nullptr) {
        *fehler = QStringLiteral("Datei %1 kann nicht geöffnet werden. %2")
                      .arg(QDir::toNativeSeparators(pfad), grund);
    }
    return false;
}

void TfrmInfo::Navigieren(const QUrl& url) {
    if (FAntwort) {
        // FAntwort is cleared before abort, whose finished signal could otherwise find this reply
        // still current.
        QNetworkReply* alt = FAntwort.data();
        FAntwort = nullptr;
        alt->disconnect(this);
        alt->abort();
        alt->deleteLater();
    }
    const QString schema = url.scheme().toLower();
    // Only http, https and file are fetched; any other scheme or an invalid URL shows the error
    // page without a request.
    if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https") &&
                           schema != QLatin1String("file"))) {
        WebBrowser1NavigateError();
        return;
    }
    QNetworkRequest anfrage(url);
    anfrage.setTransferTimeout(TransferTimeoutMs);
    // Redirects reach the same bounds as the page they replace; https never falls back to http.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    anfrage.setMaximumRedirectsAllowed(MaxUmleitungen);
    // Reset for each request, so a size overrun of an earlier page does not affect this one.
    FZuGross = false;
    QNetworkReply* antwort = FNetz->get(anfrage);
    FAntwort = antwort;
    connect(antwort, &QNetworkReply::downloadProgress, this,
            [this, antwort](qint64 erhalten, qint64) {
                // The running count is checked as data arrives; past the limit the transfer is
                // aborted, which ends the reply with an error that AntwortFertig reports as too
                // large.
                if (erhalten <= MaxSeitenGroesse) return;
                FZuGross = true;
                antwort->abort();
            });
    // The reply pointer is captured so AntwortFertig can tell a finished stale reply from the
    // current one.
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { AntwortFertig(antwort); });
}

void TfrmInfo::AntwortFertig(QNetworkReply* reply) {
    // Scheduled for deletion first, so every path below, including the early returns, frees the
    // reply.
    reply->deleteLater();
    // A reply replaced by a newer request is dropped without touching the view.
    if (reply != FAntwort.data()) return;
    FAntwort = nullptr;
    // Checked before the error code, because the abort for size also sets an error, which would
    // otherwise show the no-connection page.
    if (FZuGross) {
        SeiteNichtDarstellbar(GrenzeText(TSeitenBefund::ZuGross));
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute, as for file URLs, counts as success; otherwise only 2xx is accepted.
    // Example: 404 or 304 leads to the error page.
    const bool httpOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
    if (reply->error() != QNetworkReply::NoError || !httpOk) {
        WebBrowser1NavigateError();
        return;
    }
    const QByteArray daten = reply->readAll();
    // Checked again because a body can exceed the limit without a progress report having shown it.
    if (daten.size() > MaxSeitenGroesse) {
        SeiteNichtDarstellbar(GrenzeText(TSeitenBefund::ZuGross));
        return;
    }
    WebBrowser1NavigateComplete2(
        daten, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->url());
}

void TfrmInfo::WebBrowser1NavigateComplete2(const QByteArray& daten, const QByteArray& contentType,
                                            const QUrl& url) {
    // Anything but text/plain, including a missing content type, is parsed as HTML.
    const bool html = !contentType.toLower().startsWith("text/plain");
    // The reply's final URL, after redirects, becomes the base for resolving the page's relative
    // links.
    const QString grund = InhaltSetzen(WebBrowser1, Dekodieren(daten, contentType), html, url);
    if (!grund.isEmpty()) {
        SeiteNichtDarstellbar(grund);
        return;
    }
    btnAktualisieren->setEnabled(true);
}

void TfrmInfo::SeiteNichtDarstellbar(const QString& grund) {
    // The base URL is cleared so that links in the replacement page resolve against nothing and
    // cannot lead back to the refused page's server.
    WebBrowser1->document()->setBaseUrl(QUrl());
    // The reason is escaped before it is placed into the HTML.
    WebBrowser1->setHtml(QString::fromUtf8(NichtDarstellbarSeite).arg(grund.toHtmlEscaped()));
    // The page did arrive, so the connection the update needs is there.
    btnAktualisieren->setEnabled(true);
}

void TfrmInfo::WebBrowser1NavigateError() {
    // Also called while a request is still running, from Navigieren's scheme check only after
    // FAntwort was cleared; any current reply is cancelled the same way as there.
    if (FAntwort) {
        QNetworkReply* alt = FAntwort.data();
        FAntwort = nullptr;
        alt->disconnect(this);
        alt->abort();
        alt->deleteLater();
    }
    WebBrowser1->document()->setBaseUrl(QUrl());
    WebBrowser1->setHtml(QString::fromUtf8(FehlerSeite));
    // The update button stays off until a page arrives again.
    btnAktualisieren->setEnabled(false);
}

void TfrmInfo::WebBrowser1AnchorClicked(const QUrl& url) {
    // Relative links resolve against the page's base URL; after an error page that base is empty,
    // so a relative link ends up with no scheme and is ignored.
    const QUrl ziel = WebBrowser1->document()->baseUrl().resolved(url);
    const QString schema = ziel.scheme().toLower();
    // Web links load in the same tab through Navigieren and its checks; mail links go to the
    // system's mail handler; every other scheme, including file, is ignored.
    if (schema == QLatin1String("http") || schema == QLatin1String("https"))
        Navigieren(ziel);
    else if (schema == QLatin1String("mailto"))
        QDesktopServices::openUrl(ziel);
}

void TfrmInfo::btnVersionshistorieClick() {
    Navigieren(QUrl(FURLVersionHistory));
}

void TfrmInfo::btnAktualisierenClick() {
    if (OnCloseFunction) {
        // Without the settings saved the update is not started: it may replace the program.
        try {
            // The button is passed as the sender of the notify event.
            OnCloseFunction(btnAktualisieren);
        } catch (const std::exception& e) {
            // Only std::exception is caught here; the message is shown and the update is not
            // started.
            Melden(this, QString::fromUtf8(e.what()));
            return;
        }
    }
    // Without an update program name the click only saves the settings.
    if (FUpdateExeName.isEmpty()) return;
    // The update program is looked up in the program folder; a name with a path of its own is
    // resolved by QDir::filePath.
    const QFileInfo programm(QDir(FProgrammOrdner).filePath(FUpdateExeName));
    // A missing update program is not reported; nor is one that is not a program at all.
    if (programm.isFile() && programm.isExecutable()) ShellOpen(this, programm.absoluteFilePath());
}

} // namespace velorin
