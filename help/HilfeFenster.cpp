/*
 * Shows help pages from a validated help file in a Qt window. HilfeZeigen opens the file and
 * resolves a context number to a topic. It keeps one window at a time through a guarded pointer
 * and switches that window's file only when the path changes. The window builds a contents tree
 * and an index list from the sitemap objects named in the file's system values, with each item's
 * object path in its data. Clicks, links and the start button become topics shown by
 * THilfeBrowser, which reads every page and image from the same shared TChmDatei through chm:
 * addresses.
 */
#include "help/HilfeFenster.h"

#include "help/ChmDatei.h"
#include "help/ChmKontext.h"
#include "help/Sitemap.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace velorin {

namespace {

// Item data role that holds the object path, with any anchor, that an entry opens.
constexpr int RolleObjekt = Qt::UserRole;
const QString ChmSchema = QStringLiteral("chm");

// QPointer clears itself when the window is deleted on close, so the next HilfeZeigen creates a
// fresh window.
QPointer<THilfeFenster>& OffenesFenster() {
    static QPointer<THilfeFenster> fenster;
    return fenster;
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// Beschaedigt and Keiner share the damaged-file text; the not-found text shows only the location.
QString DateiFehler(const QString& pfad, TChmFehler art, const std::string& grund) {
    const QString ort = QDir::toNativeSeparators(pfad);
    switch (art) {
    case TChmFehler::NichtGefunden:
        return QStringLiteral("Die Hilfe-Datei wurde nicht gefunden:\n%1").arg(ort);
    case TChmFehler::NichtLesbar:
        return QStringLiteral("Die Hilfe-Datei kann nicht gelesen werden:\n%1\n(%2)")
            .arg(ort, Text(grund));
    case TChmFehler::Beschaedigt:
    case TChmFehler::Keiner:
        break;
    }
    return QStringLiteral(
               "Die Hilfe-Datei ist beschädigt oder keine gültige Hilfe-Datei:\n%1\n(%2)")
        .arg(ort, Text(grund));
}

// An empty path counts as not found without touching the file system. Other paths are passed in
// the local 8-bit file name encoding.
std::shared_ptr<TChmDatei> DateiOeffnen(const QString& pfad, QString* fehler) {
    auto datei = std::make_shared<TChmDatei>();
    TChmFehler art = TChmFehler::Keiner;
    std::string grund;
    if (pfad.isEmpty()) {
        art = TChmFehler::NichtGefunden;
    } else if (datei->Oeffnen(QFile::encodeName(pfad).toStdString(), art, grund)) {
        return datei;
    }
    if (fehler) *fehler = DateiFehler(pfad, art, grund);
    return nullptr;
}

// Object path with its anchor ("/seite.htm#anker") of an address inside the file.
std::string ZielAusUrl(const QUrl& url) {
    // The anchor is added only when the address names an object, so a bare "#x" yields nothing.
    std::string objekt = THilfeFenster::ObjektAusUrl(url);
    if (!objekt.empty() && url.hasFragment())
        objekt += '#' + url.fragment(QUrl::FullyDecoded).toStdString();
    return objekt;
}

// A topic named in a contents or index file, relative to the file's root.
std::string LokalAlsObjekt(const std::string& lokal) {
    const QUrl url(Text(lokal));
    // Example: "sub/a.htm#x" resolves against chm:/ to path "/sub/a.htm" with fragment x, giving
    // "/sub/a.htm#x". Absolute addresses such as ms-its links go to ZielAusUrl directly, and web
    // addresses yield nothing.
    if (!url.isRelative()) return ZielAusUrl(url);
    return ZielAusUrl(THilfeFenster::ObjektUrl("/").resolved(url));
}

// Decodes a page: the charset it declares, else UTF-8, else Windows-1252.
QString SeiteDekodieren(const QByteArray& daten) {
    auto dekoder = QStringDecoder::decoderForHtml(daten);
    if (dekoder.isValid()) {
        QString text = dekoder.decode(daten);
        // A declared charset that reports errors on these bytes falls through to the UTF-8 and
        // Windows-1252 path.
        if (!dekoder.hasError()) return text;
    }
    return Text(AlsUtf8(std::string_view(daten.constData(), std::size_t(daten.size()))));
}

} // namespace

// ---------------------------------------------------------------------------------------------

THilfeBrowser::THilfeBrowser(QWidget* parent) : QTextBrowser(parent) {
    // The widget follows no links itself, so every click reaches anchorClicked and VerweisFolgen.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void THilfeBrowser::DateiSetzen(std::shared_ptr<const TChmDatei> datei) {
    datei_ = std::move(datei);
}

QVariant THilfeBrowser::loadResource(int type, const QUrl& name) {
    // Every resource the document asks for, pages and images alike, is looked up in the file;
    // anything that maps to no object loads as empty.
    const std::string objekt = THilfeFenster::ObjektAusUrl(name);
    if (!datei_ || objekt.empty()) return {};
    std::string inhalt;
    // Objects above ChmMaxObjektGroesse are refused through Lesen's default limit.
    if (!datei_->Lesen(objekt, inhalt)) return {};
    QByteArray daten(inhalt.data(), qsizetype(inhalt.size()));
    // Pages are returned as decoded text, all other resources as raw bytes.
    if (type == QTextDocument::HtmlResource) return SeiteDekodieren(daten);
    return daten;
}

// ---------------------------------------------------------------------------------------------

THilfeFenster::THilfeFenster(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The window deletes itself when closed, which also clears OffenesFenster.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HilfeFenster"));
    setWindowTitle(QStringLiteral("Velorin-Hilfe"));

    // Buttons, tabs and browser must all exist before Verbinden wires them together.
    QHBoxLayout* leiste = KnopfLeisteAnlegen();
    ReiterAnlegen();
    browser_ = new THilfeBrowser(this);
    auto* teiler = new QSplitter(Qt::Horizontal, this);
    teiler->addWidget(reiter_);
    teiler->addWidget(browser_);
    teiler->setStretchFactor(1, 1);
    // Initial widths of the tabs and the page; extra width goes to the page.
    teiler->setSizes({280, 680});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(leiste);
    layout->addWidget(teiler, 1);

    Verbinden();
    resize(960, 680);
}

QHBoxLayout* THilfeFenster::KnopfLeisteAnlegen() {
    auto knopf = [this](const QString& text, const QString& hinweis) {
        auto* k = new QToolButton(this);
        k->setText(text);
        k->setToolButtonStyle(Qt::ToolButtonTextOnly);
        k->setStatusTip(hinweis);
        k->setAutoRaise(true);
        return k;
    };
    zurueck_ = knopf(QStringLiteral("◀ Zurück"), QStringLiteral("zur vorigen Seite"));
    vor_ = knopf(QStringLiteral("Vorwärts ▶"), QStringLiteral("zur nächsten Seite"));
    start_ = knopf(QStringLiteral("Startseite"), QStringLiteral("zur Startseite der Hilfe"));
    // Disabled until the browser reports history in either direction.
    zurueck_->setEnabled(false);
    vor_->setEnabled(false);
    auto* leiste = new QHBoxLayout;
    leiste->setContentsMargins(4, 2, 4, 2);
    leiste->addWidget(zurueck_);
    leiste->addWidget(vor_);
    leiste->addWidget(start_);
    leiste->addStretch(1);
    return leiste;
}

// The tabs beside the page: contents tree, and the index with its search field.
void THilfeFenster::ReiterAnlegen() {
    inhalt_ = new QTreeWidget(this);
    inhalt_->setHeaderHidden(true);
    inhalt_->setColumnCount(1);
    suche_ = new QLineEdit(this);
    suche_->setPlaceholderText(QStringLiteral("Stichwort eingeben"));
    suche_->setClearButtonEnabled(true);
    index_ = new QListWidget(this);
    auto* indexSeite = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexSeite);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    indexLayout->addWidget(suche_);
    indexLayout->addWidget(index_);
    reiter_ = new QTabWidget(this);
    reiter_->addTab(inhalt_, QStringLiteral("Inhalt"));
    reiter_->addTab(indexSeite, QStringLiteral("Index"));
}

void THilfeFenster::Verbinden() {
    connect(zurueck_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(vor_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // The start page is stored as a name relative to the root, so it goes through Oeffnen's
    // resolution.
    connect(start_, &QToolButton::clicked, this, [this] {
        if (datei_) Oeffnen(Text(datei_->System().Startseite));
    });
    connect(browser_, &QTextBrowser::backwardAvailable, zurueck_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, vor_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &THilfeFenster::QuelleGeaendert);
    connect(browser_, &QTextBrowser::anchorClicked, this, &THilfeFenster::VerweisFolgen);
    connect(inhalt_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Oeffnen(item->data(0, RolleObjekt).toString()); });
    connect(inhalt_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Oeffnen(item->data(0, RolleObjekt).toString()); });
    connect(suche_, &QLineEdit::textChanged, this, &THilfeFenster::IndexFiltern);
    // Enter opens the entry that IndexFiltern made current.
    connect(suche_, &QLineEdit::returnPressed, this, [this] {
        if (auto* item = index_->currentItem()) Oeffnen(item->data(RolleObjekt).toString());
    });
    connect(index_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Oeffnen(item->data(RolleObjekt).toString()); });
    connect(index_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Oeffnen(item->data(RolleObjekt).toString()); });
}

// Links inside the file stay in the window; web and mail addresses go to the desktop's programs.
void THilfeFenster::VerweisFolgen(const QUrl& url) {
    // chm: addresses already name an object and keep their anchor.
    if (url.scheme() == ChmSchema) {
        browser_->setSource(url);
        return;
    }
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") ||
        schema == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    // ms-its, mk and its addresses map to an object in this file; other schemes give an empty path
    // and are ignored.
    const std::string objekt = ZielAusUrl(url);
    if (!objekt.empty()) ThemaZeigen(objekt);
}

THilfeFenster::~THilfeFenster() = default;

void THilfeFenster::keyPressEvent(QKeyEvent* ereignis) {
    // Esc closes the help, wherever in the window it was pressed.
    if (ereignis->key() == Qt::Key_Escape && ereignis->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

THilfeFenster* THilfeFenster::Offenes() {
    return OffenesFenster().data();
}

QString THilfeFenster::DateiPfad() const {
    // The stored path was made with QFile::encodeName, so decodeName gives back the QString form
    // that HilfeZeigen compares.
    return datei_ ? QFile::decodeName(QByteArray::fromStdString(datei_->Pfad())) : QString();
}

// Splits at the first "#": the part before it becomes the decoded path and the rest the fragment,
// with the host set empty.
QUrl THilfeFenster::ObjektUrl(const std::string& objekt) {
    QUrl url;
    url.setScheme(ChmSchema);
    url.setHost(QString());
    const QString text = Text(objekt);
    const qsizetype raute = text.indexOf(QLatin1Char('#'));
    url.setPath(raute < 0 ? text : text.left(raute), QUrl::DecodedMode);
    if (raute >= 0) url.setFragment(text.mid(raute + 1), QUrl::DecodedMode);
    return url;
}

std::string THilfeFenster::ObjektAusUrl(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    QString pfad;
    if (schema == ChmSchema) {
        pfad = url.path(QUrl::FullyDecoded);
    } else if (schema == QLatin1String("ms-its") || schema == QLatin1String("mk") ||
               schema == QLatin1String("its")) {
        // ms-its:datei.chm::/seite.htm, the form other help files link with.
        const QString text = url.toString(QUrl::RemoveFragment | QUrl::FullyDecoded);
        const qsizetype trenner = text.indexOf(QLatin1String("::"));
        if (trenner < 0) return {};
        // The file name before "::" is not used; the object is looked up in the open file.
        // Example: "ms-its:hilfe.chm::/seite.htm#a" gives "/seite.htm".
        pfad = text.mid(trenner + 2);
    } else {
        return {};
    }
    // The root alone names no object, so it maps to empty.
    if (pfad.isEmpty() || pfad == QLatin1String("/")) return {};
    return ObjektPfad(pfad.toStdString());
}

void THilfeFenster::DateiSetzen(std::shared_ptr<const TChmDatei> datei) {
    datei_ = std::move(datei);
    // The browser reads through the same file. Its history is dropped because those entries point
    // into the previous file.
    browser_->DateiSetzen(datei_);
    browser_->clearHistory();
    InhaltAufbauen();
    IndexAufbauen();
    // The start button works only when the system values name a start page.
    start_->setEnabled(datei_ && !datei_->System().Startseite.empty());
}

void THilfeFenster::ThemaZeigen(const std::string& objekt) {
    // Loading as HtmlResource routes the page through SeiteDekodieren in loadResource.
    browser_->setSource(ObjektUrl(objekt), QTextDocument::HtmlResource);
}

void THilfeFenster::Oeffnen(const QString& lokal) {
    if (lokal.isEmpty()) return;
    // Topics from the tree, the index and the start button arrive as stored names and are resolved
    // here.
    const std::string objekt = LokalAlsObjekt(lokal.toStdString());
    if (!objekt.empty()) ThemaZeigen(objekt);
}

void THilfeFenster::InhaltAufbauen() {
    inhalt_->clear();
    if (!datei_) return;
    std::string text;
    const std::string& name = datei_->System().Inhalt;
    // The contents name becomes an object path ("inhalt.hhc" becomes "/inhalt.hhc"); if it is
    // missing or unreadable, the tree stays empty.
    if (name.empty() || !datei_->Lesen(ObjektPfad(name), text)) return;
    const auto eintraege = SitemapLesen(text);
    // Iterative, so that any nesting the reader allows is fine here.
    std::vector<std::pair<const std::vector<TSitemapEintrag>*, QTreeWidgetItem*>> offen{
        {&eintraege, nullptr}};
    // Work list of sibling lists with their parent items. The pointers stay valid because
    // eintraege is not changed meanwhile, and siblings keep their file order under each parent.
    while (!offen.empty()) {
        auto [liste, eltern] = offen.back();
        offen.pop_back();
        for (const auto& e : *liste) {
            auto* item = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem(inhalt_);
            item->setText(0, Text(e.Name));
            item->setData(0, RolleObjekt, Text(LokalAlsObjekt(e.Lokal)));
            if (!e.Kinder.empty()) offen.emplace_back(&e.Kinder, item);
        }
    }
    // Only the top level is expanded.
    inhalt_->expandToDepth(0);
}

void THilfeFenster::IndexAufbauen() {
    index_->clear();
    // The search field is cleared too, so no filter from the previous file remains.
    suche_->clear();
    if (!datei_) return;
    std::string text;
    const std::string& name = datei_->System().Index;
    if (name.empty() || !datei_->Lesen(ObjektPfad(name), text)) return;
    const auto eintraege = SitemapLesen(text);
    // Two levels are shown: top entries and their direct children indented by four spaces; deeper
    // levels are not listed.
    for (const auto& e : eintraege) {
        auto* item = new QListWidgetItem(Text(e.Name), index_);
        item->setData(RolleObjekt, Text(LokalAlsObjekt(e.Lokal)));
        for (const auto& k : e.Kinder) {
            auto* unter = new QListWidgetItem(QStringLiteral("    ") + Text(k.Name), index_);
            unter->setData(RolleObjekt, Text(LokalAlsObjekt(k.Lokal)));
        }
    }
}

void THilfeFenster::IndexFiltern(const QString& text) {
    const QString suche = text.trimmed();
    // An entry that starts with the text is the one meant ("TAS" finds "TAS (true airspeed)"
    // before "Eingabetaste"); one that only contains it is shown, and chosen when no other is.
    QListWidgetItem* anfang = nullptr;
    QListWidgetItem* irgendwo = nullptr;
    for (int i = 0; i < index_->count(); ++i) {
        auto* item = index_->item(i);
        // Indented children are trimmed, so they match by prefix too. An empty search matches
        // every entry by prefix and hides none.
        const bool vorn = item->text().trimmed().startsWith(suche, Qt::CaseInsensitive);
        const bool passt =
            vorn || (suche.size() > 2 && item->text().contains(suche, Qt::CaseInsensitive));
        item->setHidden(!suche.isEmpty() && !passt);
        if (item->isHidden()) continue;
        if (!anfang && vorn) anfang = item;
        if (!irgendwo) irgendwo = item;
    }
    // With nothing visible, the current item is left as it was.
    if (QListWidgetItem* gewaehlt = anfang ? anfang : irgendwo) index_->setCurrentItem(gewaehlt);
}

void THilfeFenster::QuelleGeaendert(const QUrl& url) {
    TitelSetzen();
    // Mark the page in the contents, ignoring the anchor.
    const QString objekt = Text(ObjektAusUrl(url.adjusted(QUrl::RemoveFragment)));
    QTreeWidgetItemIterator it(inhalt_);
    for (; *it; ++it) {
        const QString ziel = (*it)->data(0, RolleObjekt).toString();
        // The first entry whose path matches case-insensitively, anchor ignored, becomes current;
        // the tree's signals are blocked while it moves.
        if (ziel.section(QLatin1Char('#'), 0, 0).compare(objekt, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker sperre(inhalt_);
            inhalt_->setCurrentItem(*it);
            break;
        }
    }
}

void THilfeFenster::TitelSetzen() {
    const QString hilfe = datei_ && !datei_->System().Titel.empty()
                              ? Text(AlsUtf8(datei_->System().Titel))
                              : QStringLiteral("Velorin-Hilfe");
    // The page title, with whitespace collapsed, comes first, e.g. "Start – Hilfe"; without a page
    // title only the help title shows.
    const QString seite = browser_->documentTitle().simplified();
    setWindowTitle(seite.isEmpty() ? hilfe : seite + QStringLiteral(" – ") + hilfe);
}

// ---------------------------------------------------------------------------------------------

bool HilfeZeigen(const QString& chmPfad, int kontext, QWidget* parent, QString* fehler) {
    const QString vorspann = QStringLiteral("Die Hilfe kann nicht angezeigt werden.\n\n");
    QString grund;
    auto datei = DateiOeffnen(chmPfad, &grund);
    if (!datei) {
        if (fehler) *fehler = vorspann + grund;
        return false;
    }
    const auto thema =
        kontext >= 0 ? datei->KontextThema(static_cast<std::uint32_t>(kontext)) : std::nullopt;
    if (!thema) {
        if (fehler)
            *fehler = vorspann + QStringLiteral("Die Hilfe-Datei\n%1\nenthält kein Thema zur "
                                                "Kontextnummer %2.")
                                     .arg(QDir::toNativeSeparators(chmPfad))
                                     .arg(kontext);
        return false;
    }

    auto& fenster = OffenesFenster();
    // parent is used only when the window is created; later calls reuse that window.
    if (!fenster) fenster = new THilfeFenster(parent);
    // The same file stays open, so that the window keeps its history.
    if (fenster->DateiPfad() != chmPfad) fenster->DateiSetzen(datei);
    fenster->ThemaZeigen(*thema);
    // A minimized window is restored, and in every case it is then brought to the front.
    if (fenster->isMinimized())
        fenster->showNormal();
    else
        fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return true;
}

bool HilfeDateiBrauchbar(const QString& pfad, QString* fehler) {
    // Opens and validates the file, then discards it.
    return DateiOeffnen(pfad, fehler) != nullptr;
}

QString HilfeStartMeldung(const QString& pfad) {
    auto datei = std::make_shared<TChmDatei>();
    TChmFehler art = TChmFehler::Keiner;
    std::string grund;
    // An empty result means the file is usable.
    if (!pfad.isEmpty() && datei->Oeffnen(QFile::encodeName(pfad).toStdString(), art, grund))
        return {};
    // A file that is there but cannot serve is not a missing one.
    const QString ort = QDir::toNativeSeparators(pfad);
    switch (art) {
    case TChmFehler::Beschaedigt:
        return QStringLiteral("Hilfe-Datei beschädigt\n%1\n(%2)").arg(ort, Text(grund));
    case TChmFehler::NichtLesbar:
        return QStringLiteral("Hilfe-Datei nicht lesbar\n%1\n(%2)").arg(ort, Text(grund));
    // An empty path never reaches Oeffnen, so art stays Keiner and this not-found text applies.
    default:
        return QStringLiteral("Hilfe-Datei nicht gefunden\n") + ort;
    }
}

} // namespace velorin
