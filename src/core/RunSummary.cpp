// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunSummary.h"

#include "PathHelpers.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <utility>

namespace {

// The reasons' words, as the side file, the toolkit and the run give them, and the kind each
// tells of; the first that matches wins.
const QList<std::pair<QRegularExpression, QString>>& kinds() {
    // Built once, on the first call: the kind texts are translated with whatever translator is
    // installed at that moment, and later installs do not change them. The first entry must stay
    // first, because grouped() and RunSummary() both take kinds()[0] as the "not begun" kind. Its
    // pattern matches the text NotBegunReason() returns.
    static const QList<std::pair<QRegularExpression, QString>> known = {
        {QRegularExpression(QStringLiteral("^not begun")),
         QCoreApplication::translate("RunSummary", "Not begun: the run was stopped")},
        {QRegularExpression(QStringLiteral("needs a password|wrong password")),
         QCoreApplication::translate("RunSummary",
                                     "A password is needed, or the one given is wrong")},
        {QRegularExpression(QStringLiteral(
             "^no side file can be made beside it: (Permission denied|Read-only file system|"
             "Operation not permitted)")),
         QCoreApplication::translate("RunSummary", "The folder cannot be written")},
        {QRegularExpression(QStringLiteral(
             "owner and group cannot be kept|permissions cannot be kept|extended attribute.* "
             "cannot be kept|^(cannot open .*: )?(Permission denied|Operation not permitted)$")),
         QCoreApplication::translate("RunSummary",
                                     "The file belongs to another user or cannot be written")},
        {QRegularExpression(
             QStringLiteral("not a PDF file or damaged|the file is empty|: it is a folder$")),
         QCoreApplication::translate("RunSummary", "Not a PDF, or damaged")},
        {QRegularExpression(QStringLiteral("^(cannot open .*: )?No such file or directory$")),
         QCoreApplication::translate("RunSummary", "Gone: deleted or moved since it was listed")},
        {QRegularExpression(QStringLiteral("while the toolkit ran|shrank while read")),
         QCoreApplication::translate(
             "RunSummary", "Changed by another program during the run, so left as it is now")},
    };
    return known;
}

// The kinds met, in the order of the list above, then the others in the order first met;
// "not begun" last.
QList<std::pair<QString, QList<const NotChanged*>>> grouped(const QList<NotChanged>& files) {
    // Each new kind is inserted at its rank, so the list stays ordered as it grows and needs no
    // sort at the end.
    QList<std::pair<QString, QList<const NotChanged*>>> groups;
    // Entries 1 to n-1 rank by their index, a kind matched by no entry ranks n, and the not-begun
    // kind ranks n+1. With the seven entries above: "Gone" ranks 5, an unmatched reason 7, not
    // begun 8.
    const auto rank = [](const QString& kind) {
        for (qsizetype i = 1; i < kinds().size(); ++i) {
            if (kinds()[i].second == kind) {
                return i;
            }
        }
        return kind == kinds()[0].second ? kinds().size() + 1 : kinds().size();
    };
    for (const NotChanged& file : files) {
        // The reason goes through WithoutPath with the file's own path before it is matched, so
        // the kind is read from that text rather than the raw reason.
        const QString kind = FailureKind(WithoutPath(file.reason, file.path));
        auto at = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& group) { return group.first == kind; });
        // A new kind goes before the first group that ranks higher, after any group of equal rank.
        // Unmatched reasons all rank n, so they keep the order they were first met in.
        if (at == groups.end()) {
            const qsizetype own = rank(kind);
            at = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& group) { return rank(group.first) > own; });
            at = groups.insert(at, {kind, {}});
        }
        // The groups hold pointers into `files`, so they must not outlive it or see it change.
        at->second.append(&file);
    }
    return groups;
}

// Singular only for exactly one: 0 gives "0 files".
QString files(qsizetype count) {
    return count == 1 ? QCoreApplication::translate("RunSummary", "1 file")
                      : QCoreApplication::translate("RunSummary", "%1 files").arg(count);
}

}  // namespace

QString NotBegunReason() {
    return QStringLiteral("not begun: the run was stopped");
}

QString FailureKind(const QString& reason) {
    for (const auto& [pattern, kind] : kinds()) {
        if (pattern.match(reason).hasMatch()) {
            return kind;
        }
    }
    return reason;
}

QString RunSummary(int fileCount, const QList<NotChanged>& notChanged) {
    const auto groups = grouped(notChanged);
    // Ranking puts the not-begun group last whenever it exists, so only the last group needs
    // checking.
    const qsizetype notBegun = !groups.isEmpty() && groups.last().first == kinds()[0].second
                                   ? groups.last().second.size()
                                   : 0;
    const QString crlf = QStringLiteral("\r\n");
    QString text = notBegun > 0 ? QCoreApplication::translate("RunSummary", "Stopped.")
                                : QCoreApplication::translate("RunSummary", "Done.");
    // The changed count subtracts every file not changed, the not-begun ones included. Example: 10
    // files, 3 not changed, 1 of them not begun gives "Stopped.", then "8 files changed, 2 not
    // changed, 1 not begun."
    text += crlf + QCoreApplication::translate("RunSummary", "%1 changed")
                       .arg(files(fileCount - notChanged.size()));
    if (notChanged.size() > notBegun) {
        text += QCoreApplication::translate("RunSummary", ", %1 not changed")
                    .arg(notChanged.size() - notBegun);
    }
    if (notBegun > 0) {
        text += QCoreApplication::translate("RunSummary", ", %1 not begun").arg(notBegun);
    }
    text += QLatin1Char('.');
    // This gives a blank line between the totals and the per-kind lines, but only when there are
    // kinds to list.
    if (!groups.isEmpty()) {
        text += crlf;
    }
    for (const auto& [kind, named] : groups) {
        text += crlf + kind + QStringLiteral(": ") + files(named.size());
    }
    return text;
}

// Each group ends in LF and the groups are joined with another LF, which leaves the blank line
// between kinds.
QString RunSummaryDetails(const QList<NotChanged>& notChanged) {
    QStringList groups;
    for (const auto& [kind, named] : grouped(notChanged)) {
        QString group = kind + QStringLiteral(":\n");
        for (const NotChanged* file : named) {
            group += QStringLiteral("    ") + NameSpelled(file->path) + QLatin1Char('\n');
        }
        groups << group;
    }
    return groups.join(QLatin1Char('\n'));
}

// Zero or a negative count gives an empty text. Otherwise the two leading CR LF leave a blank line
// after the summary.
QString SignedSummary(int signedChanged) {
    if (signedChanged <= 0) {
        return {};
    }
    return QStringLiteral("\r\n\r\n") +
           (signedChanged == 1
                ? QCoreApplication::translate(
                      "RunSummary", "1 changed file was signed: its signature no longer holds.")
                : QCoreApplication::translate(
                      "RunSummary",
                      "%1 changed files were signed: their signatures no longer hold.")
                      .arg(signedChanged));
}

// Each reason is shown as given, one per file, not grouped into kinds as RunSummary() does.
QString NotCleanedSummary(const QList<NotChanged>& notCleaned) {
    if (notCleaned.isEmpty()) {
        return {};
    }
    const QString crlf = QStringLiteral("\r\n");
    QString text = crlf + crlf + QStringLiteral("Changed, but not cleaned of everything:");
    for (const NotChanged& file : notCleaned) {
        text += crlf + NameSpelled(file.path) + crlf + QStringLiteral("    ") + file.reason;
    }
    return text;
}
