// The orders in which a spoken command meets the local matchers: each order
// is written here once, and every caller (the command road, the reply
// dispatch) names the one it needs.
#include "commands/aiuiappliccation.h"

#include <QVector>

namespace {

enum class Matcher {
    ShutdownWords,             // bcheckcmdsetclosesystemstr: asks before it powers off
    OwnCommands,               // bcheckcmdsetcontent: cmdkey.ini
    OwnCommandsWhenNotEmpty,   // the same, only for a text that is not empty
    InstalledPrograms,         // bSearchName: software_b.txt
    BuiltInTargets,            // openapplication: folders, drives, standard programs, sites
};

const QVector<Matcher> &stepsOf(aiuiAppliccation::MatchOrder order)
{
    static const QVector<Matcher> mandarinInChina{Matcher::ShutdownWords, Matcher::OwnCommands,
                                                  Matcher::InstalledPrograms};
    static const QVector<Matcher> otherSpeech{Matcher::OwnCommands, Matcher::InstalledPrograms,
                                              Matcher::ShutdownWords, Matcher::BuiltInTargets};
    static const QVector<Matcher> afterTranslation{Matcher::OwnCommandsWhenNotEmpty, Matcher::InstalledPrograms,
                                                   Matcher::ShutdownWords, Matcher::BuiltInTargets};
    static const QVector<Matcher> afterAiuiReply{Matcher::OwnCommands, Matcher::InstalledPrograms};
    static const QVector<Matcher> none;
    using Order = aiuiAppliccation::MatchOrder;
    switch (order) {
    case Order::MandarinInChina:
        return mandarinInChina;
    case Order::OtherSpeech:
        return otherSpeech;
    case Order::AfterTranslation:
        return afterTranslation;
    case Order::AfterAiuiReply:
        return afterAiuiReply;
    }
    return none;
}

bool run(aiuiAppliccation &commands, Matcher matcher, const QString &text)
{
    switch (matcher) {
    case Matcher::ShutdownWords:
        return commands.bcheckcmdsetclosesystemstr(text);
    case Matcher::OwnCommandsWhenNotEmpty:
        if (text.isEmpty())
            return false;
        return commands.bcheckcmdsetcontent(text);
    case Matcher::OwnCommands:
        return commands.bcheckcmdsetcontent(text);
    case Matcher::InstalledPrograms:
        return commands.bSearchName(text);
    case Matcher::BuiltInTargets:
        return commands.openapplication(text, 0);
    }
    return false;
}

} // namespace

bool aiuiAppliccation::runMatchers(MatchOrder order, const QString &text)
{
    for (Matcher matcher : stepsOf(order))
        if (run(*this, matcher, text))
            return true;
    return false;
}
