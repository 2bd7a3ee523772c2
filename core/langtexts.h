#pragma once
// The four interface languages and the texts chosen by LangId, shared by every
// window and by the roads that show a message.

#include <QString>

namespace uitext {

// LangId 0, 1 and 3 pick their own variant; 2 and every other value (7, 255,
// ...) pick English.
enum class UiLang { SimplifiedChinese, TraditionalChinese, English, Japanese };
UiLang uiLang(int langid);

// File-name suffix of a per-language image: "_cn", "_ft", "_ja" or "".
QString langSuffix(int langid);

// One text per variant, chosen by LangId.
struct LangTexts {
    QString cn, ft, ja, en;
    QString pick(int langid) const;
};

} // namespace uitext
