/*
 * Turns the colours, fonts and font styles now in force into a theme document. ThemeToJSON starts
 * from an empty skeleton and fills its sections from the settings that FColors targets, which are
 * the host control's or that object's own. SaveThemeToFile writes the resulting text out. FColors
 * is borrowed and must outlive this object.
 */
#include "inkory/addons/highlighter/InkoryHighlighterExportJSON.h"

#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/json/JSONDataObjects.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QSaveFile>

TInkoryHighlighterExportJSON::TInkoryHighlighterExportJSON(TInkoryHighlighterColors* AColors)
    : FColors(AColors)
{
}

QString TInkoryHighlighterExportJSON::ThemeToJSON() const
{
    // Parsing a literal creates the sections up front, so the lookups below find them. The parsed
    // pointer owns the whole tree and the other pointers only borrow from it.
    std::unique_ptr<TJSONBaseObject> parsed = TJSONBaseObject::Parse(
        QStringLiteral(R"({ "Theme": { "Colors": {}, "Fonts": {}, "FontSizes": {}, "Styles": [] } })"));
    auto* document = static_cast<TJSONObject*>(parsed.get());
    TJSONObject* theme = document->Values(QStringLiteral("Theme")).ToObject();

    const TInkoryColors* colors = FColors->TargetColors();
    TJSONObject* colorsObject = theme->Values(QStringLiteral("Colors")).ToObject();
    for (const QString& name : TInkoryColors::PropertyNames()) {
        TColor value = clNone;
        colors->ReadColor(name, value);
        colorsObject->SetValueString(name, ColorToString(value));
    }

    const TInkoryFonts* fonts = FColors->TargetFonts();
    TJSONObject* fontsObject = theme->Values(QStringLiteral("Fonts")).ToObject();
    TJSONObject* sizesObject = theme->Values(QStringLiteral("FontSizes")).ToObject();
    for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind) {
        const auto fontKind = TInkoryFonts::TKind(kind);
        fontsObject->SetValueString(TInkoryFonts::PropertyName(fontKind), fonts->Font(fontKind)->Name());
        sizesObject->SetValueString(
            TInkoryFonts::PropertyName(fontKind), QString::number(fonts->Font(fontKind)->Size()));
    }

    const TInkoryFontStyles* styles = FColors->TargetFontStyles();
    TJSONArray* stylesArray = theme->ValueArray(QStringLiteral("Styles"));
    for (int kind = 0; kind < TInkoryFontStyles::fsKindCount; ++kind) {
        const TFontStyles style = styles->Style(TInkoryFontStyles::TKind(kind));
        // A kind left out here reads back as no style, because the theme import clears its styles
        // before it reads this array.
        if (style.Empty())
            continue;
        QStringList parts;
        // Indexed by TFontStyle, so the order must follow that enum from fsBold on. Bold with
        // Italic gives "Bold;Italic".
        const char* const names[] = { "Bold", "Italic", "Underline", "StrikeOut" };
        for (int member = fsBold; member <= fsStrikeOut; ++member)
            if (style.Contains(TFontStyle(member)))
                parts << QLatin1String(names[member]);
        TJSONObject* item = stylesArray->AddObject();
        item->SetValueString(QStringLiteral("Name"), TInkoryFontStyles::PropertyName(TInkoryFontStyles::TKind(kind)));
        item->SetValueString(QStringLiteral("Style"), parts.join(QLatin1Char(';')));
    }
    return document->ToJSON();
}

void TInkoryHighlighterExportJSON::SaveThemeToFile(const QString& AFileName) const
{
    const QByteArray bytes = ThemeToJSON().toUtf8();
    QSaveFile file(AFileName);
    // The conditions run in order and stop at the first failure. Without a commit QSaveFile drops
    // its temporary file and the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, file.errorString()));
}
