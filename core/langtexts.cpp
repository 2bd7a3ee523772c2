#include "core/langtexts.h"

namespace uitext {

UiLang uiLang(int langid)
{
    switch (langid) {
    case 0:
        return UiLang::SimplifiedChinese;
    case 1:
        return UiLang::TraditionalChinese;
    case 3:
        return UiLang::Japanese;
    default:
        return UiLang::English;
    }
}

QString langSuffix(int langid)
{
    switch (uiLang(langid)) {
    case UiLang::SimplifiedChinese:
        return QStringLiteral("_cn");
    case UiLang::TraditionalChinese:
        return QStringLiteral("_ft");
    case UiLang::Japanese:
        return QStringLiteral("_ja");
    case UiLang::English:
        break;
    }
    return QString();
}

QString LangTexts::pick(int langid) const
{
    switch (uiLang(langid)) {
    case UiLang::SimplifiedChinese:
        return cn;
    case UiLang::TraditionalChinese:
        return ft;
    case UiLang::Japanese:
        return ja;
    case UiLang::English:
        break;
    }
    return en;
}

} // namespace uitext
