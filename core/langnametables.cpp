/*
 * Holds the language lists for translation and for listening as parallel columns: one of codes and
 * four of names per list, tied together by row position alone. A call picks the name column that
 * fits the interface language, splits it on first use and keeps the split list for later calls.
 * Codes and positions do not depend on the interface language, so a position found through the
 * code column is valid in each name column of the same list. The listening list starts with extra
 * rows for Chinese dialects, and the last two functions convert positions between the lists by a
 * fixed offset, not by a lookup.
 */
#include "core/langnametables.h"
#include "core/langtexts.h"

#include <QHash>

namespace langnames {

namespace {

// Each column is one constant text with its entries separated by "|". The
// name columns hold the texts exactly as shown, trailing blanks included.
// The English name of "60" carries a question mark in place of the ringed a.

const char16_t kTrans_code[] =
    u"0|1|2|3|18|19|4|5|6|7|9|10|11|12|13|14|16|17|20|21|22|23|24|25|87|30|61|59|64|76|27|92|86|"
    u"28|113|114|117|118|33|119|34|35|36|47|53|55|57|122|111|60|112|62|63|124|125|127|128|65|66|"
    u"67|68|69|70|8|71|72|73|77|78|80|81|83|84|15|26|29|31|32|37|38|39|40|41|42|43|44|45|46|48|"
    u"49|50|51|74|75|79|82|121|115|116|120|123|126|134|135|136|137|138|139|140|141|142|143";

// The adjoining literals form one text, so each source line but the last must end in "|"; without
// it two names would fuse and the rows after them would move up by one. Row n names the code in
// row n of kTrans_code: "87" stands in row 24, as does 泰语 here.
const char16_t kTrans_cn[] =
    u"中文简体(中国)|粤语(中国)|繁体(中国)|英语|日语|韩语|英语(澳大利亚)|英语(加拿大)|英语(英国)|英语(印度)|阿拉伯语(埃及)|丹麦语|德语|西班牙语(国际)|"
    u"西班牙语(墨西哥)|芬兰语|法语(法国)|意大利语|荷兰语(荷兰)|波兰语|葡萄牙语(巴西)|葡萄牙语(葡萄牙)|俄语|瑞典语|泰语|捷克语|罗马尼亚语|匈牙利语|越南语|"
    u"阿拉伯语(沙特阿拉伯)|印度尼西亚语|泰米尔语|印地语|马来语|亚美尼亚语(亚美尼亚)|孟加拉语(孟加拉国)|英语(肯尼亚)|英语(尼日利亚)|英语(南非) |英语(坦桑尼亚)|"
    u"西班牙语(阿根廷)|西班牙语(玻利维亚)|西班牙语(智利)|西班牙语(秘鲁)|菲律宾语(菲律宾)|克罗地亚语(克罗地亚)|冰岛语(冰岛)|拉脱维亚语(拉脱维亚)|"
    u"尼泊尔语(尼泊尔)|挪威语(挪威)|僧伽罗语|斯洛伐克语(斯洛伐克)|斯洛文尼亚语(斯洛文尼亚)|斯瓦希里语(坦桑尼亚)|斯瓦希里语(肯尼亚)|泰米尔语(斯里兰卡)|"
    u"泰米尔语(马来西亚)|土耳其语|希腊语|保加利亚语(保加利亚)|塞尔维亚语|乌克兰语(乌克兰)|希伯来语(以色列)|英语(新西兰)|阿拉伯语(以色列)|阿拉伯语(约旦)|"
    u"阿拉伯语(阿联酋)|阿拉伯语(伊拉克)|阿拉伯语(科威特)|阿拉伯语(突尼斯)|阿拉伯语(阿曼)|阿拉伯语(卡塔尔)|阿拉伯语(黎巴嫩)|法语(加拿大)|南非荷兰语|"
    u"加泰罗尼亚语(西班牙)|英语(爱尔兰)|英语(菲律宾)|西班牙语(哥伦比亚)|西班牙语(哥斯达黎加)|西班牙语(厄瓜多尔)|西班牙语(萨尔瓦多)|西班牙语(美国)|"
    u"西班牙语(危地马拉)|西班牙语(洪都拉斯)|西班牙语(尼加拉瓜)|西班牙语(巴拿马)|西班牙语(巴拉圭)|西班牙语(波多黎各)|西班牙语(多米尼加)|西班牙语(乌拉圭)|"
    u"西班牙语(委内瑞拉)|阿拉伯语(巴林)|阿拉伯语(阿尔及利亚)|阿拉伯语(摩洛哥)|阿拉伯语(巴勒斯坦)|高棉语(柬埔寨)|孟加拉语(印度)|英语(加纳)|爪哇语(印度尼西亚)|"
    u"巽他语(印度尼西亚)|泰米尔语(新加坡)|英语(牙买加)|英语(多米尼克)|英语(圣基茨)|英语(斐济)|阿拉伯语(苏丹)|阿拉伯语(毛里塔尼亚)|阿拉伯语(也门)|"
    u"英语(伯利兹)|英语(巴哈马)|英语(圭亚那)";

// Not a character-by-character conversion of kTrans_cn: row 30 is 印度尼西亚语 there and 印尼語 here.
// Blanks differ as well, since row 13 ends in one here and not there. A change to one column
// therefore has to be made by hand in the others.
const char16_t kTrans_ft[] =
    u"中文簡體(中國)|粵語(中國)|繁體(中國)|英語|日語|韓語|英語(澳大利亞)|英語(加拿大)|英語(英國)|英語(印度)|阿拉伯語(埃及)|丹麥語|德語|西班牙語(國際) |"
    u"西班牙語(墨西哥)|芬蘭語|法語(法國)|義大利語|荷蘭語(荷蘭)|波蘭語|葡萄牙語(巴西)|葡萄牙語(葡萄牙)|俄語|瑞典語|泰語|捷克語|羅馬尼亞語|匈牙利語|越南語|"
    u"阿拉伯語(沙烏地阿拉伯)|印尼語|泰米爾語|印地語|馬來語|亞美尼亞語(亞美尼亞)|孟加拉語(孟加拉國)|英語(肯亞)|英語(奈及利亞)|英語(南非) |英語(坦尚尼亞)|"
    u"西班牙語(阿根廷)|西班牙語(玻利維亞)|西班牙語(智利)|西班牙語(秘魯)|菲律賓語(菲律賓)|克羅埃西亞語(克羅埃西亞)|冰島語(冰島)|拉脫維亞語(拉脫維亞)|"
    u"尼泊爾語(尼泊爾)|挪威語(挪威)|僧伽羅語|斯洛伐克語(斯洛伐克)|斯洛維尼亞語(斯洛維尼亞)|斯瓦希里語(坦尚尼亞)|斯瓦希里語(肯亞)|泰米爾語(斯里蘭卡)|"
    u"泰米爾語(馬來西亞)|土耳其語|希臘語|保加利亞語(保加利亞)|塞爾維亞語|烏克蘭語(烏克蘭)|希伯來語(以色列)|英語(紐西蘭)|阿拉伯語(以色列)|阿拉伯語(約旦)|"
    u"阿拉伯語(阿聯酋)|阿拉伯語(伊拉克)|阿拉伯語(科威特)|阿拉伯語(突尼西亞)|阿拉伯語(阿曼)|阿拉伯語(卡達)|阿拉伯語(黎巴嫩)|法語(加拿大)|南非荷蘭語|"
    u"加泰隆尼亞語(西班牙)|英語(愛爾蘭)|英語(菲律賓)|西班牙語(哥倫比亞)|西班牙語(哥斯大黎加)|西班牙語(厄瓜多)|西班牙語(薩爾瓦多)|西班牙語(美國)|"
    u"西班牙語(瓜地馬拉)|西班牙語(宏都拉斯)|西班牙語(尼加拉瓜)|西班牙語(巴拿馬)|西班牙語(巴拉圭)|西班牙語(波多黎各)|西班牙語(多明尼加)|西班牙語(烏拉圭)|"
    u"西班牙語(委內瑞拉)|阿拉伯語(巴林)|阿拉伯語(阿爾及利亞)|阿拉伯語(摩洛哥)|阿拉伯語(巴勒斯坦)|高棉語(柬埔寨)|孟加拉語(印度)|英語(迦納)|爪哇語(印尼)|"
    u"巽他語(印尼)|泰米爾語(新加坡)|英語(牙買加)|英語(多米尼克)|英語(聖克里斯多福)|英語(斐濟)|阿拉伯語(蘇丹)|阿拉伯語(茅利塔尼亞)|阿拉伯語(葉門)|"
    u"英語(貝里斯)|英語(巴哈馬)|英語(蓋亞那)";

// Only the position ties a name to its row, for the wording may differ between columns: row 3
// names the country here, 英語(アメリカ), while kTrans_cn has just 英语. Code "87" is again row 24, タイ語.
const char16_t kTrans_ja[] =
    u"中国語の簡体|広东省|中国語の繁体|英語(アメリカ)|日本語|韓国語|英語(オーストラリア)|英語(カナダ)|英語(イギリス)|英語(インド)|アラビア語(エジプト)|"
    u"デンマーク語|ドイツ語|スペイン語(スペイン)|スペイン語(メキシコ)|フィンランド語|フランス語(フランス)|イタリア語|オランダ語(オランダ)|ポーランド語|"
    u"ポルトガル語(ブラジル)|ポルトガル語(ポルトガル)|ロシア語|スウェーデン語|タイ語|チェコ語|ルーマニア語|ハンガリー語|ベトナム語(ベトナム)|アラビア語(サウジアラビア)|"
    u"インドネシア語|タミル語|ヒンディー語|マレー語|アルメニア語(アルメニア)|ベンガル語(バングラデシュ)|英語(ケニア)|英語(ナイジェリア)|英語(南アフリカ)|"
    u"英語(タンザニア)|スペイン語(アルゼンチン)|スペイン語(ボリビア)|スペイン語(チリ)|スペイン語(ペルー)|フィリピン語(フィリピン)|クロアチア語(クロアチア)|"
    u"アイスランド語(アイスランド)|ラトビア語(ラトビア)|ネパール語(ネパール)|ノルウェー語(ノルウェー)|シンハラ語|スロバキア語(スロバキア)|スロベニア語(スロベニア)|"
    u"スワヒリ語(タンザニア)|スワヒリ語(ケニア)|タミル語(スリランカ)|タミル語(マレーシア)|トルコ語|ギリシャ語|ブルガリア語(ブルガリア)|セルビア語|"
    u"ウクライナ語(ウクライナ)|ヘブライ語(イスラエル)|英語(ニュージーランド)|アラビア語(イスラエル)|アラビア語(ヨルダン)|アラビア語(アラブ首長国連邦)|"
    u"アラビア語(イラク)|アラビア語(クウェート)|アラビア語(チュニジア)|アラビア語(オマーン)|アラビア語(カタール)|アラビア語(レバノン)|フランス語(カナダ)|"
    u"アフリカーンス語|カタルーニャ語(スペイン)|英語(アイルランド)|英語(フィリピン)|スペイン語(コロンビア)|スペイン語(コスタリカ)|スペイン語(エクアドル)|"
    u"スペイン語(エルサルバドル)|スペイン語(アメリカ)|スペイン語(グアテマラ)|スペイン語(ホンジュラス)|スペイン語(ニカラグア)|スペイン語(パナマ)|"
    u"スペイン語(パラグアイ)|スペイン語(プエルトリコ)|スペイン語(ドミニカ共和国)|スペイン語(ウルグアイ)|スペイン語(ベネズエラ)|アラビア語(バーレーン)|"
    u"アラビア語(アルジェリア)|アラビア語(モロッコ)|アラビア語(パレスチナ)|クメール語(カンボジア)|ベンガル語(インド)|英語(ガーナ)|ジャワ語(インドネシア)|"
    u"スンダ語(インドネシア)|タミル語(シンガポール)|英語(ジャマイカ)|英語(ドミニカ国)|英語(セントクリストファー)|英語(フィジー)|アラビア語(スーダン)|"
    u"アラビア語(モーリタニア)|アラビア語(イエメン)|英語(ベリーズ)|英語(バハマ)|英語(ガイアナ)";

// Serves the English interface and is what nameColumn() falls back to. Row 24, for code "87",
// reads "Thailand", and the name with the question mark is row 49, for code "60".
const char16_t kTrans_en[] =
    u"Chinese(Simplified)|Chinese(Cantonese)|Traditional(China)|English(US)|Japanese|Korean|"
    u"English(AU)|English(CA)|English(UK)|English(IN)|Arabic (Egypt)|Danish|German|"
    u"Spanish (Spain)|Spanish (Mexico)|Finnish|French (France)|Italian|Dutch (Netherlands)|"
    u"Polish|Portugal (Brazil)|Portugal (Portuguese)|Russian|Swedish|Thailand|Czech|Romanian|"
    u"Hungarian|Vietnamese|Arabia (Saudi Arabia)|Indonesian|Tamil|Hindi|Malaysia|"
    u"Armenian (Armenia)|Bengali(Bangladesh)|English(Kenya)|English(Nigeria)|"
    u"English(South Africa)|English(Tanzania)|Spanish(Argentina)|Spanish(Bolivia)|"
    u"Spanish(Chile)|Spanish(Peru)|Filipino(Philippines)|Croatian(Croatia)|Icelandic(Iceland)|"
    u"Latvian(Latvia)|Nepali(Nepal)|Norwegian Bokm?l(Norway)|Sinhala|Slovak(Slovakia)|"
    u"Slovenian(Slovenia)|Swahili(Tanzania)|Swahili(Kenya)|Tamil(Sri Lanka)|Tamil(Malaysia)|"
    u"Turkish|Greek|Bulgarian(Bulgaria)|Serbian|Ukrainian(Ukraine)|Hebrew(Israel)|English(NZ)|"
    u"Arabic(Israel)|Arabic(Jordan)|Arabic(United Arab Emirates)|Arabic(Iraq)|Arabic(Kuwait)|"
    u"Arabic(Tunisia)|Arabic(Oman)|Arabic(Qatar)|Arabic(Lebanon)|French (Canada)|South Africa|"
    u"Catalonia (Spain)|English (Ireland)|English (Philippines)|Spanish (Colombia)|"
    u"Spanish (costa rica)|Spanish (Ecuador)|Spanish (El Salvador)|Spanish (United States)|"
    u"Spanish (Guatemala)|Spanish (Honduras)|Spanish (Nicaragua)|Spanish (panama)|"
    u"Spanish (Paraguay)|Spanish (Puerto Rico)|Spanish (Dominican)|Spanish (Uruguay)|"
    u"Spanish (venezuela)|Arabic (bahrain)|Arabic (Algeria)|Arabia (Morocco)|"
    u"Arabic (Palestinian state)|Cambodia|Bengali (Indian)|English (Ghana)|Java (Indonesia)|"
    u"Sunda (Indonesia)|Tamil (Singapore)|English(Jamaica)|English(Dominica)|English(st. kitts)|"
    u"English(Fiji)|Arabic (Sudan)|Arabic (Mauritania)|Arabic (Yemen)|English (Belize)|"
    u"English (Bahamas)|English (Guyana)";

// Rows 0 to 15 are Chinese and its dialects, with words as codes where kTrans_code has "0" and "1"
// for the first two. From row 16 on, the codes repeat kTrans_code from its row 2, in the same
// order. The position conversions at the end of the file rely on that: a language has to be added
// at the same place in both lists, and another dialect row has to be counted in kDialectRows.
const char16_t kListen_code[] =
    u"MANDARIN|cantonese|minnanese|hakkanese|shanghainese|hangzhounese|nankinese|tianjinese|"
    u"changshanese|lmz|wanbeinese|dongbeiese|henanese|hebeinese|yunnanese|shandongnese|2|3|18|"
    u"19|4|5|6|7|9|10|11|12|13|14|16|17|20|21|22|23|24|25|87|30|61|59|64|76|27|92|86|28|113|114|"
    u"117|118|33|119|34|35|36|47|53|55|57|122|111|60|112|62|63|124|125|127|128|65|66|67|68|69|"
    u"70|8|71|72|73|77|78|80|81|83|84|15|26|29|31|32|37|38|39|40|41|42|43|44|45|46|48|49|50|51|"
    u"74|75|79|82|121|115|116|120|123|126|134|135|136|137|138|139|140|141|142|143";

// Row 0 is 普通话(中国), where the translation list has 中文简体(中国): the spoken form and the written one
// share position 0. Row 16, 繁体(中国), is where the rows shared with kTrans_cn begin.
const char16_t kListen_cn[] =
    u"普通话(中国)|粤语|闽南话|客家话|上海话|杭州话|南京话|天津话|长沙话|四川话|皖北话|东北话|河南话|河北话|云南话|山东话|繁体(中国)|英语|日语|韩语|"
    u"英语(澳大利亚)|英语(加拿大)|英语(英国)|英语(印度)|阿拉伯语(埃及)|丹麦语|德语|西班牙语(国际)|西班牙语(墨西哥)|芬兰语|法语(法国)|意大利语|荷兰语(荷兰)|"
    u"波兰语|葡萄牙语(巴西)|葡萄牙语(葡萄牙)|俄语|瑞典语|泰语|捷克语|罗马尼亚语|匈牙利语|越南语|阿拉伯语(沙特阿拉伯)|印度尼西亚语|泰米尔语|印地语|马来语|"
    u"亚美尼亚语(亚美尼亚)|孟加拉语(孟加拉国)|英语(肯尼亚)|英语(尼日利亚)|英语(南非) |英语(坦桑尼亚)|西班牙语(阿根廷)|西班牙语(玻利维亚)|西班牙语(智利)|"
    u"西班牙语(秘鲁)|菲律宾语(菲律宾)|克罗地亚语(克罗地亚)|冰岛语(冰岛)|拉脱维亚语(拉脱维亚)|尼泊尔语(尼泊尔)|挪威语(挪威)|僧伽罗语|斯洛伐克语(斯洛伐克)|"
    u"斯洛文尼亚语(斯洛文尼亚)|斯瓦希里语(坦桑尼亚)|斯瓦希里语(肯尼亚)|泰米尔语(斯里兰卡)|泰米尔语(马来西亚)|土耳其语|希腊语|保加利亚语(保加利亚)|塞尔维亚语|"
    u"乌克兰语(乌克兰)|希伯来语(以色列)|英语(新西兰)|阿拉伯语(以色列)|阿拉伯语(约旦)|阿拉伯语(阿联酋)|阿拉伯语(伊拉克)|阿拉伯语(科威特)|阿拉伯语(突尼斯)|"
    u"阿拉伯语(阿曼)|阿拉伯语(卡塔尔)|阿拉伯语(黎巴嫩)|法语(加拿大)|南非荷兰语|加泰罗尼亚语(西班牙)|英语(爱尔兰)|英语(菲律宾)|西班牙语(哥伦比亚)|"
    u"西班牙语(哥斯达黎加)|西班牙语(厄瓜多尔)|西班牙语(萨尔瓦多)|西班牙语(美国)|西班牙语(危地马拉)|西班牙语(洪都拉斯)|西班牙语(尼加拉瓜)|西班牙语(巴拿马)|"
    u"西班牙语(巴拉圭)|西班牙语(波多黎各)|西班牙语(多米尼加)|西班牙语(乌拉圭)|西班牙语(委内瑞拉)|阿拉伯语(巴林)|阿拉伯语(阿尔及利亚)|阿拉伯语(摩洛哥)|"
    u"阿拉伯语(巴勒斯坦)|高棉语(柬埔寨)|孟加拉语(印度)|英语(加纳)|爪哇语(印度尼西亚)|巽他语(印度尼西亚)|泰米尔语(新加坡)|英语(牙买加)|英语(多米尼克)|"
    u"英语(圣基茨)|英语(斐济)|阿拉伯语(苏丹)|阿拉伯语(毛里塔尼亚)|阿拉伯语(也门)|英语(伯利兹)|英语(巴哈马)|英语(圭亚那)";

// Row 27 ends in a blank, like row 13 of kTrans_ft, its counterpart 14 rows earlier.
const char16_t kListen_ft[] =
    u"普通話(中國)|粵語|閩南話|客家話|上海話|杭州話|南京話|天津話|長沙話|四川話|皖北話|東北話|河南話|河北話|雲南話|山東話|繁體(中國)|英語|日語|韓語|"
    u"英語(澳大利亞)|英語(加拿大)|英語(英國)|英語(印度)|阿拉伯語(埃及)|丹麥語|德語|西班牙語(國際) |西班牙語(墨西哥)|芬蘭語|法語(法國)|義大利語|"
    u"荷蘭語(荷蘭)|波蘭語|葡萄牙語(巴西)|葡萄牙語(葡萄牙)|俄語|瑞典語|泰語|捷克語|羅馬尼亞語|匈牙利語|越南語|阿拉伯語(沙烏地阿拉伯)|印尼語|泰米爾語|印地語|馬來語|"
    u"亞美尼亞語(亞美尼亞)|孟加拉語(孟加拉國)|英語(肯亞)|英語(奈及利亞)|英語(南非) |英語(坦尚尼亞)|西班牙語(阿根廷)|西班牙語(玻利維亞)|西班牙語(智利)|"
    u"西班牙語(秘魯)|菲律賓語(菲律賓)|克羅埃西亞語(克羅埃西亞)|冰島語(冰島)|拉脫維亞語(拉脫維亞)|尼泊爾語(尼泊爾)|挪威語(挪威)|僧伽羅語|斯洛伐克語(斯洛伐克)|"
    u"斯洛維尼亞語(斯洛維尼亞)|斯瓦希里語(坦尚尼亞)|斯瓦希里語(肯亞)|泰米爾語(斯里蘭卡)|泰米爾語(馬來西亞)|土耳其語|希臘語|保加利亞語(保加利亞)|塞爾維亞語|"
    u"烏克蘭語(烏克蘭)|希伯來語(以色列)|英語(紐西蘭)|阿拉伯語(以色列)|阿拉伯語(約旦)|阿拉伯語(阿聯酋)|阿拉伯語(伊拉克)|阿拉伯語(科威特)|阿拉伯語(突尼西亞)|"
    u"阿拉伯語(阿曼)|阿拉伯語(卡達)|阿拉伯語(黎巴嫩)|法語(加拿大)|南非荷蘭語|加泰隆尼亞語(西班牙)|英語(愛爾蘭)|英語(菲律賓)|西班牙語(哥倫比亞)|"
    u"西班牙語(哥斯大黎加)|西班牙語(厄瓜多)|西班牙語(薩爾瓦多)|西班牙語(美國)|西班牙語(瓜地馬拉)|西班牙語(宏都拉斯)|西班牙語(尼加拉瓜)|西班牙語(巴拿馬)|"
    u"西班牙語(巴拉圭)|西班牙語(波多黎各)|西班牙語(多明尼加)|西班牙語(烏拉圭)|西班牙語(委內瑞拉)|阿拉伯語(巴林)|阿拉伯語(阿爾及利亞)|阿拉伯語(摩洛哥)|"
    u"阿拉伯語(巴勒斯坦)|高棉語(柬埔寨)|孟加拉語(印度)|英語(迦納)|爪哇語(印尼)|巽他語(印尼)|泰米爾語(新加坡)|英語(牙買加)|英語(多米尼克)|英語(聖克里斯多福)|"
    u"英語(斐濟)|阿拉伯語(蘇丹)|阿拉伯語(茅利塔尼亞)|阿拉伯語(葉門)|英語(貝里斯)|英語(巴哈馬)|英語(蓋亞那)";

// Japanese names stand 14 rows later than in kTrans_ja once the dialects are past: タイ語 is row 38
// here and row 24 there.
const char16_t kListen_ja[] =
    u"中国語の簡体|広东省|闽南话|客话|上海话|杭州话|南京话|天津话|長沙话|四川话|皖北话|東北话|河南话|河北话|雲南话|山東话|中国語の繁体|英語(アメリカ)|日本語|韓国語|"
    u"英語(オーストラリア)|英語(カナダ)|英語(イギリス)|英語(インド)|アラビア語(エジプト)|デンマーク語|ドイツ語|スペイン語(スペイン)|スペイン語(メキシコ)|"
    u"フィンランド語|フランス語(フランス)|イタリア語|オランダ語(オランダ)|ポーランド語|ポルトガル語(ブラジル)|ポルトガル語(ポルトガル)|ロシア語|スウェーデン語|タイ語|"
    u"チェコ語|ルーマニア語|ハンガリー語|ベトナム語(ベトナム)|アラビア語(サウジアラビア)|インドネシア語|タミル語|ヒンディー語|マレー語|アルメニア語(アルメニア)|"
    u"ベンガル語(バングラデシュ)|英語(ケニア)|英語(ナイジェリア)|英語(南アフリカ)|英語(タンザニア)|スペイン語(アルゼンチン)|スペイン語(ボリビア)|スペイン語(チリ)|"
    u"スペイン語(ペルー)|フィリピン語(フィリピン)|クロアチア語(クロアチア)|アイスランド語(アイスランド)|ラトビア語(ラトビア)|ネパール語(ネパール)|"
    u"ノルウェー語(ノルウェー)|シンハラ語|スロバキア語(スロバキア)|スロベニア語(スロベニア)|スワヒリ語(タンザニア)|スワヒリ語(ケニア)|タミル語(スリランカ)|"
    u"タミル語(マレーシア)|トルコ語|ギリシャ語|ブルガリア語(ブルガリア)|セルビア語|ウクライナ語(ウクライナ)|ヘブライ語(イスラエル)|英語(ニュージーランド)|"
    u"アラビア語(イスラエル)|アラビア語(ヨルダン)|アラビア語(アラブ首長国連邦)|アラビア語(イラク)|アラビア語(クウェート)|アラビア語(チュニジア)|アラビア語(オマーン)|"
    u"アラビア語(カタール)|アラビア語(レバノン)|フランス語(カナダ)|アフリカーンス語|カタルーニャ語(スペイン)|英語(アイルランド)|英語(フィリピン)|"
    u"スペイン語(コロンビア)|スペイン語(コスタリカ)|スペイン語(エクアドル)|スペイン語(エルサルバドル)|スペイン語(アメリカ)|スペイン語(グアテマラ)|"
    u"スペイン語(ホンジュラス)|スペイン語(ニカラグア)|スペイン語(パナマ)|スペイン語(パラグアイ)|スペイン語(プエルトリコ)|スペイン語(ドミニカ共和国)|"
    u"スペイン語(ウルグアイ)|スペイン語(ベネズエラ)|アラビア語(バーレーン)|アラビア語(アルジェリア)|アラビア語(モロッコ)|アラビア語(パレスチナ)|"
    u"クメール語(カンボジア)|ベンガル語(インド)|英語(ガーナ)|ジャワ語(インドネシア)|スンダ語(インドネシア)|タミル語(シンガポール)|英語(ジャマイカ)|"
    u"英語(ドミニカ国)|英語(セントクリストファー)|英語(フィジー)|アラビア語(スーダン)|アラビア語(モーリタニア)|アラビア語(イエメン)|英語(ベリーズ)|英語(バハマ)|"
    u"英語(ガイアナ)";

// Rows 3 to 14, from "Hakka(China) " to "Yunnan(China) ", end in a blank that belongs to the
// entry. A comparison with such a name matches only when the blank is included.
const char16_t kListen_en[] =
    u"Mandarin(China)|Chinese(Cantonese)|Minnan(China)|Hakka(China) |Shanghai(China) |"
    u"Hangzhou(China) |Nanjing(China) |Tianjin(China) |Changsha(China) |Sichuan(China) |"
    u"NorthAnHui(China) |Northeast(China) |Henan(China) |Hebei(China) |Yunnan(China) |"
    u"Shandong(China)|Traditional(China)|English(US)|Japanese|Korean|English(AU)|English(CA)|"
    u"English(UK)|English(IN)|Arabic (Egypt)|Danish|German|Spanish (Spain)|Spanish (Mexico)|"
    u"Finnish|French (France)|Italian|Dutch (Netherlands)|Polish|Portugal (Brazil)|"
    u"Portugal (Portuguese)|Russian|Swedish|Thailand|Czech|Romanian|Hungarian|Vietnamese|"
    u"Arabia (Saudi Arabia)|Indonesian|Tamil|Hindi|Malaysia|Armenian (Armenia)|"
    u"Bengali(Bangladesh)|English(Kenya)|English(Nigeria)|English(South Africa)|"
    u"English(Tanzania)|Spanish(Argentina)|Spanish(Bolivia)|Spanish(Chile)|Spanish(Peru)|"
    u"Filipino(Philippines)|Croatian(Croatia)|Icelandic(Iceland)|Latvian(Latvia)|Nepali(Nepal)|"
    u"Norwegian Bokm?l(Norway)|Sinhala|Slovak(Slovakia)|Slovenian(Slovenia)|Swahili(Tanzania)|"
    u"Swahili(Kenya)|Tamil(Sri Lanka)|Tamil(Malaysia)|Turkish|Greek|Bulgarian(Bulgaria)|Serbian|"
    u"Ukrainian(Ukraine)|Hebrew(Israel)|English(NZ)|Arabic(Israel)|Arabic(Jordan)|"
    u"Arabic(United Arab Emirates)|Arabic(Iraq)|Arabic(Kuwait)|Arabic(Tunisia)|Arabic(Oman)|"
    u"Arabic(Qatar)|Arabic(Lebanon)|French (Canada)|South Africa|Catalonia (Spain)|"
    u"English (Ireland)|English (Philippines)|Spanish (Colombia)|Spanish (costa rica)|"
    u"Spanish (Ecuador)|Spanish (El Salvador)|Spanish (United States)|Spanish (Guatemala)|"
    u"Spanish (Honduras)|Spanish (Nicaragua)|Spanish (panama)|Spanish (Paraguay)|"
    u"Spanish (Puerto Rico)|Spanish (Dominican)|Spanish (Uruguay)|Spanish (venezuela)|"
    u"Arabic (bahrain)|Arabic (Algeria)|Arabia (Morocco)|Arabic (Palestinian state)|Cambodia|"
    u"Bengali (Indian)|English (Ghana)|Java (Indonesia)|Sunda (Indonesia)|Tamil (Singapore)|"
    u"English(Jamaica)|English(Dominica)|English(st. kitts)|English(Fiji)|Arabic (Sudan)|"
    u"Arabic (Mauritania)|Arabic (Yemen)|English (Belize)|English (Bahamas)|English (Guyana)";

// Splits one column into its rows. fromUtf16() reads up to the terminating null, so the text needs
// no length. Empty parts are kept because dropping one would shift the rows after it against the
// other columns; blanks are not trimmed.
QStringList column(const char16_t *text)
{
    return QString::fromUtf16(text).split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

// The key is the address of the column and not its text, so this takes only arrays that live as
// long as the program, like the constants above; a reused buffer would get the list of its earlier
// content. The reference points into the hash, and the functions below copy the list or finish
// with it before another column can be inserted.
const QStringList &cached(const char16_t *text)
{
    // One split per column for the whole run.
    static QHash<const char16_t *, QStringList> columns;
    auto it = columns.find(text);
    if (it == columns.end())
        it = columns.insert(text, column(text));
    return it.value();
}

// Chooses among the four name columns of one list. The caller must pass columns that belong
// together, as the result is read with positions from that list's code column.
const char16_t *nameColumn(int langid, const char16_t *cn, const char16_t *ft, const char16_t *ja,
                           const char16_t *en)
{
    // The switch has no default, so a compiler that checks enum switches can point here when a
    // UiLang value is added. English leaves the switch and shares the final return with a value
    // that matches no case.
    switch (uitext::uiLang(langid)) {
    case uitext::UiLang::SimplifiedChinese:
        return cn;
    case uitext::UiLang::TraditionalChinese:
        return ft;
    case uitext::UiLang::Japanese:
        return ja;
    case uitext::UiLang::English:
        break;
    }
    return en;
}

} // namespace

// Returns a copy, which is cheap because QStringList shares its data until one side changes it; a
// caller that edits its list leaves the cached one as it was.
QStringList transNames(int langid)
{
    return cached(nameColumn(langid, kTrans_cn, kTrans_ft, kTrans_ja, kTrans_en));
}

QStringList listenNames(int langid)
{
    return cached(nameColumn(langid, kListen_cn, kListen_ft, kListen_ja, kListen_en));
}

// These take no langid: the codes are the same in each interface language, and row n here belongs
// to row n of transNames().
QStringList transCodes() { return cached(kTrans_code); }
QStringList listenCodes() { return cached(kListen_code); }

// Looks for the whole code in the translation list only: "18" gives 4, while "MANDARIN", a
// listening code, gives -1. entryAt() turns that -1 into row 0.
int positionOfCode(const QString &code)
{
    return cached(kTrans_code).indexOf(code);
}

// Any position outside the column gives its first entry, so a caller may pass an unchecked
// position, such as the -1 of a failed search. value(0) is used because it returns an empty text
// for an empty column, where at(0) would be out of range.
QString entryAt(const QStringList &column, int position)
{
    if (position >= 0 && position < column.size())
        return column.at(position);
    return column.value(0);
}

// An unknown code ends up as the first one: positionOfCode() gives -1 for it, and codeAt(-1) gives
// "0", the row of simplified Chinese.
QString codeAt(int position) { return entryAt(cached(kTrans_code), position); }

// Maps a row of the listening list to its row in the translation list. Rows 0 and 1, Mandarin and
// Cantonese, are the same in both; after them the listening list has dialects that the translation
// list lacks.
int listenToTrans(int listenPosition)
{
    if (listenPosition == 0 || listenPosition == 1)
        return listenPosition;
    // Both lists keep two rows ahead of the shared part, so the offset is the dialect count less
    // 2. With the 16 rows that stand before "2" in kListen_code, row 16 gives 16 - 14 = 2 and row
    // 18 (Japanese) gives 4.
    if (listenPosition >= kDialectRows)
        return listenPosition - (kDialectRows - 2);
    // A dialect from row 2 on has no translation row of its own and is treated as simplified
    // Chinese: row 4, Shanghai, gives 0. A negative position ends here too.
    return 0;
}

// Undoes listenToTrans() for rows 0, 1 and the shared languages, but a dialect does not survive
// the round trip: 4 becomes 0, and 0 stays 0.
int transToListen(int transPosition)
{
    // Rows 0 and 1 pass unchanged, and a negative position, such as the -1 of an unknown code,
    // becomes 0.
    if (transPosition <= 1)
        return transPosition < 0 ? 0 : transPosition;
    // Adds the offset that listenToTrans() takes away: with 16 dialect rows, 4 (Japanese) gives 4
    // + 14 = 18. There is no upper limit here; a position past the end stays past it, and
    // entryAt() would read it as row 0.
    return transPosition + (kDialectRows - 2);
}

} // namespace langnames
