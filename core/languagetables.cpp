#include "core/languagetables.h"
#include "core/inifileinf.h"

#include <QDebug>

namespace languagetables {

static const char *const kSharedTail =
    "18|19|4|5|6|7|9|10|11|12|13|14|16|17|20|21|22|23|24|25|87|30|61|59|64|76|27|92|86|28|113|114|117|118|33|"
    "119|34|35|36|47|53|55|57|122|111|60|112|62|63|124|125|127|128|65|66|67|68|69|70|8|71|72|73|77|78|80|81|"
    "83|84|15|26|29|31|32|37|38|39|40|41|42|43|44|45|46|48|49|50|51|74|75|79|82|121|115|116|120|123|126|134|"
    "135|136|137|138|139|140|141|142|143";

static bool isCn(const QString &country) { return country == QLatin1String("CN"); }

static QStringList split(const QString &s) { return s.split(QLatin1Char('|'), Qt::KeepEmptyParts); }

const QStringList &listenCodes(const QString &country)
{
    static const QStringList cn = split(QStringLiteral("zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|"
                                                       "zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|zh_cn|2|en_us|")
                                        + QLatin1String(kSharedTail));
    static const QStringList other = split(QStringLiteral("zh_cn|1|2|en_us|") + QLatin1String(kSharedTail));
    return isCn(country) ? cn : other;
}

const QStringList &xfAccents(const QString &country)
{
    static const QStringList cn = split(QStringLiteral(
        "MANDARIN|cantonese|minnanese|hakkanese|shanghainese|hangzhounese|nankinese|tianjinese|changshanese|"
        "lmz|wanbeinese|dongbeiese|henanese|hebeinese|yunnanese|shandongnese|2|en_us"));
    static const QStringList other = split(QStringLiteral("MANDARIN|cantonese|2"));
    return isCn(country) ? cn : other;
}

const QStringList &aiuiAccents()
{
    static const QStringList cn = split(QStringLiteral(
        "main|cantonese|minnanese|hakkanese|shanghainese|shanghainese|nankinese|tianjinese|changshanese|lmz|"
        "main|dongbeiese|henanese|hebeinese|yunnanese|shandongnese|main|main"));
    return cn;
}

QString at(const QStringList &table, int index)
{
    if (index >= 0 && index < table.size())
        return table.at(index);
    return table.value(0);
}

bool typesBySegment(const QString &listenCode) { return listenCode == QLatin1String("64"); }

} // namespace languagetables

using namespace languagetables;

QString IniFileInf::get_listenlang() const
{
    return at(listenCodes(country), listenlang);
}

QString IniFileInf::get_listencnlang() const
{
    const QString accent = at(xfAccents(country), listenlang);
    qDebug() << "listencn:" << accent;
    return accent;
}

QString IniFileInf::get_aiuilang() const
{
    if (country != QLatin1String("CN"))
        return QStringLiteral("main");
    return at(aiuiAccents(), listenlang);
}

QString IniFileInf::get_listensourcestr() const
{
    const QString code = get_listenlang();
    if (code == QLatin1String("zh_cn"))
        return QStringLiteral("0");
    if (code == QLatin1String("en_us"))
        return QStringLiteral("3");
    return code;
}

QString IniFileInf::get_screenwordlang() const
{
    return at(listenCodes(QString()), screenlang);
}
