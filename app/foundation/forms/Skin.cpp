#include "app/foundation/forms/Skin.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/forms/SkinMetrics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>

namespace {

struct TSkinColors {
    const char* Window;
    const char* WindowText;
    const char* Base;
    const char* AlternateBase;
    const char* Text;
    const char* Button;
    const char* ButtonText;
    const char* Highlight;
    const char* HighlightedText;
    const char* InactiveHighlight; // an unfocused selection or current line
    const char* Link;
};

QColor Mix(const QColor& A, const QColor& B)
{
    return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

QPalette MakePalette(const TSkinColors& AColors)
{
    QPalette p;
    const auto set = [&p](QPalette::ColorRole ARole, const char* AColor) { p.setColor(ARole, QColor(AColor)); };
    set(QPalette::Window, AColors.Window);
    set(QPalette::WindowText, AColors.WindowText);
    set(QPalette::Base, AColors.Base);
    set(QPalette::AlternateBase, AColors.AlternateBase);
    set(QPalette::ToolTipBase, AColors.Base);
    set(QPalette::ToolTipText, AColors.Text);
    set(QPalette::PlaceholderText, AColors.ButtonText);
    set(QPalette::Text, AColors.Text);
    set(QPalette::Button, AColors.Button);
    set(QPalette::ButtonText, AColors.ButtonText);
    set(QPalette::BrightText, "#ff5050");
    set(QPalette::Highlight, AColors.Highlight);
    set(QPalette::HighlightedText, AColors.HighlightedText);
    set(QPalette::Link, AColors.Link);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(AColors.InactiveHighlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(AColors.Text));
    // Disabled text half-way between the text and what it stands on, in light skins as in
    // dark ones: a command that cannot run must not look as if it could.
    const struct {
        QPalette::ColorRole Text;
        const char* Color;
        const char* Background;
    } disabled[] = { { QPalette::WindowText, AColors.WindowText, AColors.Window },
        { QPalette::Text, AColors.Text, AColors.Base }, { QPalette::ButtonText, AColors.ButtonText, AColors.Button },
        { QPalette::PlaceholderText, AColors.ButtonText, AColors.Base } };
    for (const auto& d : disabled)
        p.setColor(QPalette::Disabled, d.Text, Mix(QColor(d.Color), QColor(d.Background)));
    return p;
}

QList<TSkin> BuiltInSkins()
{
    const QString flatTabs = QStringLiteral("QTabBar::tab:selected { font-weight: normal; }\n");
    return {
        { TSkinManager::DefaultSkinName(),
            MakePalette({ "#202020", "#e6e6e6", "#1c1c1c", "#2b2b2b", "#e6e6e6", "#2d2d2d", "#e6e6e6", "#3d6fb4",
                "#ffffff", "#2f3b4c", "#7fb2ff" }),
            flatTabs, QString() },
        { QStringLiteral("Windows 11 light"),
            MakePalette({ "#f3f3f3", "#1a1a1a", "#ffffff", "#f7f7f7", "#1a1a1a", "#fbfbfb", "#1a1a1a", "#0067c0",
                "#ffffff", "#dce8f5", "#0067c0" }),
            flatTabs, QString() },
        { QStringLiteral("Graphite"),
            MakePalette({ "#353535", "#dcdcdc", "#262626", "#303030", "#dcdcdc", "#404040", "#dcdcdc", "#6a8759",
                "#ffffff", "#3c4237", "#8fb7e0" }),
            QString(), QString() },
    };
}

bool IsPaletteColorRole(int ARole)
{
    return ARole >= 0 && ARole < QPalette::NColorRoles && ARole != QPalette::NoRole;
}

int Clamp255(double AValue)
{
    return qBound(0, qRound(AValue), 255);
}

QColor TintColor(const QColor& AColor, int AHueOffset, int ASaturation, int ABrightness)
{
    float h = 0, s = 0, l = 0, a = 0;
    AColor.getHslF(&h, &s, &l, &a);
    int hue = AColor.hslHue(); // -1 for greys: they keep no hue
    if (hue >= 0)
        hue = (hue + AHueOffset % 360 + 360) % 360;
    const int saturation = Clamp255(s * 255 * (100 + qBound(-100, ASaturation, 100)) / 100.0);
    const double b = qBound(-100, ABrightness, 100) / 100.0;
    const double lightness = l * 255;
    const int light = Clamp255(b >= 0 ? lightness + (255 - lightness) * b : lightness * (1 + b));
    return QColor::fromHsl(hue, saturation, light, AColor.alpha());
}

} // namespace

QPalette TintPalette(const QPalette& APalette, int AHueOffset, int ASaturation, int ABrightness)
{
    if (AHueOffset % 360 == 0 && ASaturation == 0 && ABrightness == 0)
        return APalette;
    QPalette result = APalette;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (r == QPalette::NoRole)
                continue;
            result.setColor(g, r, TintColor(APalette.color(g, r), AHueOffset, ASaturation, ABrightness));
        }
    return result;
}

bool LoadSkinFile(const QString& AFileName, TSkin& ASkin, QString* AError)
{
    QFile file(AFileName);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        if (AError)
            *AError = file.errorString();
        return false;
    }
    ASkin.Name = QFileInfo(AFileName).completeBaseName();
    ASkin.FileName = AFileName;
    ASkin.StyleSheet = QString::fromUtf8(text);
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    ASkin.Palette = fusion ? fusion->standardPalette() : QPalette();
    delete fusion;
    // Palette colours from the leading comment, by role name; unknown roles and colours
    // that do not parse are skipped. The role enumeration also names its own count
    // (NColorRoles), which is no role: the palette has no entry for it.
    static const QRegularExpression header(
        QStringLiteral(R"(^\s*/\*\s*palette\s*:([^*]*)\*/)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = header.match(ASkin.StyleSheet);
    if (match.hasMatch()) {
        const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
        const QStringList pairs
            = match.captured(1).split(QRegularExpression(QStringLiteral("[\\s;,]+")), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const int at = pair.indexOf(u'=');
            if (at <= 0)
                continue;
            bool known = false;
            const int role = roles.keyToValue(pair.left(at).trimmed().toLatin1().constData(), &known);
            const QColor color = QColor::fromString(pair.mid(at + 1).trimmed());
            if (known && color.isValid() && IsPaletteColorRole(role))
                ASkin.Palette.setColor(QPalette::ColorRole(role), color);
        }
    }
    return true;
}

TSkinManager::TSkinManager()
    : FSkins(BuiltInSkins())
{
    SetSkinName(DefaultSkinName());
}

QStringList TSkinManager::SkinNames() const
{
    QStringList names;
    for (const TSkin& skin : FSkins)
        names << skin.Name;
    return names;
}

int TSkinManager::AddSkinsFromFolder(const QString& AFolder)
{
    FSkinsFolder = AFolder;
    int added = 0;
    const QDir folder(AFolder);
    QStringList unreadable;
    // System entries too, so that a link to a lost file is reported rather than passed
    // over; pipes and devices are never opened (reading one could block the start).
    const QFileInfoList entries
        = folder.entryInfoList({ QStringLiteral("*.qss") }, QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() && !(entry.isSymLink() && !entry.exists()))
            continue;
        TSkin skin;
        QString error;
        if (!LoadSkinFile(entry.filePath(), skin, &error)) {
            if (!FReportedUnreadable.contains(entry.filePath())) {
                FReportedUnreadable << entry.filePath();
                unreadable << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(entry.filePath()), error);
            }
            continue;
        }
        if (skin.Name.trimmed().isEmpty())
            continue;
        const auto same = std::find_if(FSkins.begin(), FSkins.end(),
            [&skin](const TSkin& AOther) { return AOther.Name.compare(skin.Name, Qt::CaseInsensitive) == 0; });
        if (same != FSkins.end())
            *same = skin;
        else
            FSkins.append(skin);
        ++added;
    }
    // The chosen skin may have come from the folder.
    SetSkinName(FSkinName);
    if (!unreadable.isEmpty())
        ReportErrorMessage(
            QStringLiteral("These skin files cannot be read and are left out:\n%1").arg(unreadable.join(u'\n')));
    return added;
}

const TSkin* TSkinManager::FindSkin(const QString& AName) const
{
    for (const TSkin& skin : FSkins)
        if (skin.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return &skin;
    return nullptr;
}

void TSkinManager::SetSkinName(const QString& AValue)
{
    FSkinName = AValue;
    const TSkin* skin = FindSkin(AValue);
    if (!skin)
        skin = FindSkin(DefaultSkinName());
    if (skin) {
        FPalette = skin->Palette;
        FStyleSheet = skin->StyleSheet;
    }
}

QPalette TSkinManager::Palette() const
{
    return TintPalette(FPalette, HueOffset, Saturation, Brightness);
}

void TSkinManager::SetCommonSections(const QString& AText, const QString& AStyleSheet)
{
    FCommonSections = AText;
    FCommonStyleSheet = AStyleSheet;
}

QColor TSkinManager::HighlightColor(bool AFocused) const
{
    return Palette().color(AFocused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
}

QColor TSkinManager::HighlightFontColor(bool AFocused) const
{
    return Palette().color(AFocused ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
}

double TSkinManager::Scale() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

void TSkinManager::Apply()
{
    if (FActive && !FSaved) {
        FSaved = true;
        FSavedStyle = QApplication::style()->name();
        FSavedPalette = QApplication::palette();
        FSavedStyleSheet = qApp->styleSheet();
    }
    if (!FSaved)
        return; // never skinned: the application keeps its own look
    const QPalette palette = FActive ? Palette() : FSavedPalette;
    QString sheet = FSavedStyleSheet;
    if (FActive) {
        sheet = FStyleSheet;
        if (!FCommonStyleSheet.isEmpty())
            sheet += u'\n' + FCommonStyleSheet;
    }
    // Each step only when it changes something: setting a style or a style sheet
    // re-polishes every widget. A style sheet puts a style of its own in front of the
    // application's, so the style put in is remembered rather than asked for.
    if (FActive && !FFusion) {
        FFusion = new TSkinProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        if (FFusion)
            QApplication::setStyle(FFusion); // the application owns it from here
    } else if (!FActive && FFusion) {
        FFusion = nullptr;
        if (QStyle* own = QStyleFactory::create(FSavedStyle))
            QApplication::setStyle(own);
    }
    const bool newPalette
        = QApplication::palette() != palette || QApplication::palette().resolveMask() != palette.resolveMask();
    if (newPalette) {
        // A style sheet fixes the palette of each widget it polishes (and resolves its
        // "palette(...)" colours then): a new application palette reaches such widgets
        // only through a fresh polish. So the application's sheet goes while the palette
        // changes, and widgets with a sheet of their own are polished again.
        if (!qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(QString());
        QApplication::setPalette(palette);
        for (QWidget* widget : QApplication::allWidgets())
            if (!widget->styleSheet().isEmpty())
                widget->setStyleSheet(widget->styleSheet());
    }
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

TSkinManager* SkinManager()
{
    static TSkinManager manager;
    return &manager;
}
