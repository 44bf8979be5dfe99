// The help window, offscreen: opening at a context number, navigation inside the file, and the
// messages for missing and damaged files.
#include "help/HilfeFenster.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace velorin;

namespace {

const QString NvChm = QStringLiteral(VELORIN_NV_CHM);
const QString HauptTitel = QStringLiteral("Velorin – Überblick");

// Counts the visible top-level help windows, so a test can show that a second request adds no
// window. Offenes returns a single pointer and could not show a duplicate.
int OffeneHilfeFenster() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<THilfeFenster*>(w) && w->isVisible()) ++n;
    return n;
}

// Closing alone leaves the widget in place until its deferred delete runs, so the posted
// DeferredDelete events are delivered here. The tests expect Offenes() to be null after that, as
// EscapeClosesTheWindow checks. Both init and cleanup call this, so a test that fails midway still
// leaves no window for the next one.
void AllesSchliessen() {
    if (auto* f = THilfeFenster::Offenes()) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the path of the source URL is compared, so the scheme and a fragment such as
// "#ueberbestimmung" play no part. The main page gives "/hauptseite.htm".
QString SeitenPfad(const THilfeFenster* f) {
    return f->Browser()->source().path();
}

// Names of the pictures the shown page places, and whether each could be loaded.
QStringList Bilder(QTextDocument* doc, bool* alleGeladen) {
    QStringList namen;
    *alleGeladen = true;
    // Each image-formatted fragment of each block counts as one placed picture, so a picture
    // placed twice is listed twice.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            namen << name;
            // The resource is looked up by the name stored in the format. If any lookup gives an
            // invalid QVariant, the flag is cleared, but the list still names every picture.
            const QVariant bild = doc->resource(QTextDocument::ImageResource, QUrl(name));
            if (!bild.isValid()) *alleGeladen = false;
        }
    }
    return namen;
}

} // namespace

class TestHilfeFenster : public QObject {
    Q_OBJECT

private slots:
    void init() { AllesSchliessen(); }
    void cleanup() { AllesSchliessen(); }

    // HilfeKontextHaupt must lead to hauptseite.htm. The page title must also begin the window
    // title, and the contents tree must mark its first top-level item as current. The count of 16
    // and the "more than 50" describe the help file these tests use and change with it.
    void OpensAtTheMainTopic() {
        QString fehler;
        QVERIFY2(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, &fehler), qPrintable(fehler));
        THilfeFenster* f = THilfeFenster::Offenes();
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QCOMPARE(SeitenPfad(f), QStringLiteral("/hauptseite.htm"));
        QCOMPARE(f->Browser()->documentTitle(), HauptTitel);
        QVERIFY(f->windowTitle().startsWith(HauptTitel));
        QVERIFY(f->Browser()->toPlainText().contains(QStringLiteral("Winddreieck")));
        // The contents with its umlauts decoded, the current page marked.
        QCOMPARE(f->Inhalt()->topLevelItemCount(), 16);
        QCOMPARE(f->Inhalt()->topLevelItem(0)->text(0), HauptTitel);
        QCOMPARE(f->Inhalt()->currentItem(), f->Inhalt()->topLevelItem(0));
        QVERIFY(f->Stichwoerter()->count() > 50);
    }

    // The window is first moved to felder.htm, so the second request visibly takes it back to the
    // main page. The unchanged pointer and a count of one show that no second window was made.
    void ASecondRequestRaisesTheSameWindow() {
        QVERIFY(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, nullptr));
        THilfeFenster* erstes = THilfeFenster::Offenes();
        erstes->Browser()->setSource(erstes->Browser()->source().resolved(QUrl("felder.htm")));
        QCOMPARE(erstes->Browser()->documentTitle(), QStringLiteral("Die sechzehn Felder"));
        QVERIFY(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, nullptr));
        QCOMPARE(THilfeFenster::Offenes(), erstes);
        QCOMPARE(OffeneHilfeFenster(), 1);
        QCOMPARE(erstes->Browser()->documentTitle(), HauptTitel);
        // The history survives, so "Zurück" leads to the page seen before.
        QVERIFY(erstes->Browser()->isBackwardAvailable());
    }

    void LinksPicturesContentsAndIndexWork() {
        QVERIFY(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, nullptr));
        THilfeFenster* f = THilfeFenster::Offenes();
        // A fixed size gives the offscreen window room to lay out the page and the contents tree.
        // The mouse click below aims at an item rectangle in that tree.
        f->resize(1000, 700);

        // A relative link, as a click on it resolves it, with its picture.
        emit f->Browser()->anchorClicked(f->Browser()->source().resolved(QUrl("zeichnung.htm")));
        QCOMPARE(f->Browser()->documentTitle(), QStringLiteral("Die grafische Darstellung"));
        f->grab(); // lays the page out, which loads its pictures
        bool geladen = false;
        const QStringList bilder = Bilder(f->Browser()->document(), &geladen);
        QCOMPARE(bilder.size(), 2);
        QVERIFY(geladen);
        // The bytes come through the browser's own loadResource for the resolved picture URL.
        // Decoding them to a 460 by 260 image shows that the picture is read whole, not only
        // found.
        const QVariant png = f->Browser()->loadResource(
            QTextDocument::ImageResource, f->Browser()->source().resolved(QUrl(bilder.first())));
        QCOMPARE(QImage::fromData(png.toByteArray()).size(), QSize(460, 260));

        // Back through the tool button.
        auto knoepfe = f->findChildren<QToolButton*>();
        // The button is found by its text, so a changed label makes the test fail at the next
        // check.
        auto zurueck = std::find_if(knoepfe.begin(), knoepfe.end(), [](QToolButton* k) {
            return k->text().contains(QStringLiteral("Zurück"));
        });
        QVERIFY(zurueck != knoepfe.end());
        QVERIFY((*zurueck)->isEnabled());
        QTest::mouseClick(*zurueck, Qt::LeftButton);
        QCOMPARE(SeitenPfad(f), QStringLiteral("/hauptseite.htm"));

        // A click into the contents.
        const auto treffer =
            f->Inhalt()->findItems(QStringLiteral("Die sechzehn Felder"), Qt::MatchExactly);
        QCOMPARE(treffer.size(), 1);
        QTreeWidgetItem* felder = treffer.first();
        // The click lands at the centre of the item's rectangle in viewport coordinates, so the
        // window must react to the tree's own click handling rather than to a direct call.
        QTest::mouseClick(f->Inhalt()->viewport(), Qt::LeftButton, {},
                          f->Inhalt()->visualItemRect(felder).center());
        QCOMPARE(SeitenPfad(f), QStringLiteral("/felder.htm"));

        // The index: typing narrows the list, Enter opens the topic at its anchor.
        auto* suche = f->findChild<QLineEdit*>();
        QVERIFY(suche);
        // The lower-case text must select "Überbestimmung", so matching ignores case for the
        // umlaut too. Enter then opens the entry's page with its anchor as the URL fragment.
        suche->setText(QStringLiteral("überbest"));
        QCOMPARE(f->Stichwoerter()->currentItem()->text(), QStringLiteral("Überbestimmung"));
        QTest::keyClick(suche, Qt::Key_Return);
        QCOMPARE(SeitenPfad(f), QStringLiteral("/gesperrt.htm"));
        QCOMPARE(f->Browser()->source().fragment(), QStringLiteral("ueberbestimmung"));
        // An entry that starts with the text comes before one that only contains it.
        suche->setText(QStringLiteral("TAS"));
        QVERIFY(f->Stichwoerter()->currentItem()->text().startsWith(QStringLiteral("TAS")));
    }

    void EscapeClosesTheWindow() {
        QVERIFY(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, nullptr));
        THilfeFenster* f = THilfeFenster::Offenes();
        f->activateWindow();
        // Escape is sent to the browser, not to the window itself. The Offenes check follows only
        // after the posted deferred deletes are delivered.
        QTest::keyClick(f->Browser(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!THilfeFenster::Offenes());
    }

    void MissingDamagedOrUnmappedFilesGiveAMessageAndNoWindow() {
        // Each case must return false with a message that starts with the same sentence and names
        // its cause. It must also open no window and return false again when no message string is
        // passed.
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString fehlt = ordner.filePath(QStringLiteral("NV.chm"));
        const QString kaputt = ordner.filePath(QStringLiteral("kaputt.chm"));
        {
            QFile datei(kaputt);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            QFile nv(NvChm);
            QVERIFY(nv.open(QIODevice::ReadOnly));
            datei.write(nv.read(nv.size() / 2)); // cut off in the middle
        }
        struct Fall {
            QString pfad;
            int kontext;
            QString erwartet;
        };
        // The cases are a missing file, an empty path, the truncated copy, a directory, and two
        // context numbers. For the context numbers the message must quote the number.
        const Fall faelle[] = {
            {fehlt, HilfeKontextHaupt, QStringLiteral("nicht gefunden")},
            {QString(), HilfeKontextHaupt, QStringLiteral("nicht gefunden")},
            {kaputt, HilfeKontextHaupt, QStringLiteral("beschädigt")},
            {ordner.path(), HilfeKontextHaupt, QStringLiteral("nicht gelesen")},
            {NvChm, 4711, QStringLiteral("Kontextnummer 4711")},
            {NvChm, -1, QStringLiteral("Kontextnummer -1")},
        };
        for (const auto& f : faelle) {
            QString fehler;
            QVERIFY(!HilfeZeigen(f.pfad, f.kontext, nullptr, &fehler));
            QVERIFY2(fehler.contains(f.erwartet), qPrintable(fehler));
            QVERIFY2(fehler.startsWith(QStringLiteral("Die Hilfe kann nicht angezeigt werden.")),
                     qPrintable(fehler));
            QVERIFY(!THilfeFenster::Offenes());
            QVERIFY(!HilfeZeigen(f.pfad, f.kontext, nullptr, nullptr)); // no message wanted
        }
        // An empty start message marks a usable file. Otherwise the first line gives the cause and
        // the second the native path, and for a damaged file a detail in parentheses follows on a
        // third line.
        QVERIFY(HilfeDateiBrauchbar(NvChm));
        QVERIFY(HilfeStartMeldung(NvChm).isEmpty());
        QString grund;
        QVERIFY(!HilfeDateiBrauchbar(kaputt, &grund));
        QVERIFY(grund.contains(QStringLiteral("beschädigt")));
        QCOMPARE(HilfeStartMeldung(fehlt),
                 QStringLiteral("Hilfe-Datei nicht gefunden\n") + QDir::toNativeSeparators(fehlt));
        QVERIFY2(HilfeStartMeldung(kaputt).startsWith(QStringLiteral("Hilfe-Datei beschädigt\n") +
                                                      QDir::toNativeSeparators(kaputt) + "\n("),
                 qPrintable(HilfeStartMeldung(kaputt)));
        QVERIFY2(HilfeStartMeldung(ordner.path())
                     .startsWith(QStringLiteral("Hilfe-Datei nicht lesbar\n")),
                 qPrintable(HilfeStartMeldung(ordner.path())));
    }

    // An open window must keep its page when a later request names a broken file. The file here
    // begins like a CHM header but holds nothing after it.
    void ADamagedFileLeavesAnOpenWindowAlone() {
        QVERIFY(HilfeZeigen(NvChm, HilfeKontextHaupt, nullptr, nullptr));
        THilfeFenster* f = THilfeFenster::Offenes();
        QTemporaryDir ordner;
        const QString kaputt = ordner.filePath(QStringLiteral("NV.chm"));
        QFile datei(kaputt);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("ITSF kaputt");
        datei.close();
        QVERIFY(!HilfeZeigen(kaputt, HilfeKontextHaupt, nullptr, nullptr));
        QCOMPARE(THilfeFenster::Offenes(), f);
        QCOMPARE(f->Browser()->documentTitle(), HauptTitel);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot, with init
// before each test and cleanup after it.
QTEST_MAIN(TestHilfeFenster)
#include "hilfefenster_test.moc"
