// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitContract.h"

#include "PathHelpers.h"
#include "RunAndWait.h"
#include "RunRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

[[noreturn]] void NoTempFolder(const QString& folder, const QString& why) {
    const QString message = QStringLiteral(
                                "No temporary folder: TEMP is not set and the private folder "
                                "\"%1\" %2.")
                                .arg(folder, why);
    throw std::runtime_error(message.toStdString());
}

// Where the private folder lies: the session's runtime folder when there is one (Qt checks
// that it is ours and private), else the user's cache folder.
QString PrivateBase() {
    QString base;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    }
    return base;
}

// A folder of our own: made with mode 0700, or an existing one that is a real folder owned
// by us, whose mode is then tightened to 0700. Anything else is refused.
QString PrivateTempFolder() {
    const QString base = PrivateBase();
    if (base.isEmpty()) {
        NoTempFolder(QStringLiteral("quillset"), QStringLiteral("has no place (no home folder)"));
    }
    const QString folder = QDir::toNativeSeparators(JoinPath(base, QStringLiteral("quillset")));
    if (!QDir().mkpath(base)) {
        NoTempFolder(folder, QStringLiteral("cannot be made"));
    }
    QDir().mkdir(folder, kOwnerOnly);  // fails harmlessly when it is there already

    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir()) {
        NoTempFolder(folder, QStringLiteral("cannot be made or is not a folder"));
    }
#ifdef Q_OS_UNIX
    if (info.ownerId() != static_cast<uint>(::geteuid())) {
        NoTempFolder(folder, QStringLiteral("belongs to another user"));
    }
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if ((info.permissions() & (others | kOwnerOnly)) != kOwnerOnly &&
        !QFile::setPermissions(folder, kOwnerOnly)) {
        NoTempFolder(folder, QStringLiteral("cannot be made private"));
    }
#endif
    return folder;
}

}  // namespace

QString TempFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? PrivateTempFolder() : temp;
}

QString WorkFolder() {
    // Destroyed at exit, which removes every folder made.
    static std::vector<std::unique_ptr<QTemporaryDir>> made;
    static QString madeIn;
    const QString temp = TempFolder();
    const auto stillOurs = [&] {
        const QFileInfo folder(made.back()->path());
        return folder.isDir() && !folder.isSymLink();
    };
    if (made.empty() || madeIn != temp || !stillOurs()) {
        // Named as this program's own: a kill leaves it to the next start to remove.
        auto folder = std::make_unique<QTemporaryDir>(
            NameFromBytes(RunRecord::ownNames("work", NameToBytes(temp), "quillset-")) +
            QStringLiteral("XXXXXX"));
        if (!folder->isValid()) {
            throw std::runtime_error(QStringLiteral("No working folder in \"%1\": %2")
                                         .arg(QDir::toNativeSeparators(temp), folder->errorString())
                                         .toStdString());
        }
        made.push_back(std::move(folder));
        madeIn = temp;
    }
    return QDir::toNativeSeparators(made.back()->path());
}

QString DumpFilePath() {
    return JoinPath(WorkFolder(), QStringLiteral("result.txt"));
}

QString InfoFilePath() {
    return JoinPath(WorkFolder(), QStringLiteral("info.txt"));
}

QString ToolkitPath(const QString& programFolder) {
#ifdef Q_OS_WIN
    return JoinPath(programFolder, QStringLiteral("pdftk.exe"));
#else
    return JoinPath(programFolder, QStringLiteral("pdftk"));
#endif
}

QString DumpCommand(const QString& programFolder, const QString& file, const QString& dumpFile) {
    return DumpCommand(programFolder, file, dumpFile, QString()).commandLine;
}

QString HiddenMetadataCommand(const QString& programFolder, const QString& file,
                              const QString& dumpFile) {
    return DumpCommand(programFolder, file, dumpFile) + QStringLiteral(" show_hidden");
}

QStringList ParseHiddenMetadata(const QByteArray& dump) {
    const QString prefix = QStringLiteral("HiddenMetadata: ");
    QStringList rows;
    for (const QString& line : QString::fromLocal8Bit(dump).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            rows << line.mid(prefix.size()).trimmed();
        }
    }
    return rows;
}

QStringList ToolkitNotCleaned(const QByteArray& errorTail) {
    const QByteArray prefix = "pdftk: note: not cleaned: ";
    QStringList notes;
    for (const QByteArray& line : errorTail.split('\n')) {
        if (line.startsWith(prefix)) {
            notes << QString::fromUtf8(line.mid(prefix.size()).trimmed());
        }
    }
    return notes;
}

bool ToolkitNotedSigned(const QByteArray& errorTail) {
    return errorTail.contains("pdftk: note: signed: changing it breaks the signature");
}

namespace {

// The toolkit and its input, with the handle form when a password is given.
QStringList inputTokens(const QString& programFolder, const QString& file, const QString& password,
                        ToolkitCall& call) {
    QStringList tokens{QuoteArgument(ToolkitPath(programFolder))};
    if (password.isEmpty()) {
        tokens << QuoteArgument(file);
    } else {
        // The password goes through standard input: a command line is readable by every
        // local user in the process list.
        tokens << QStringLiteral("A=") + QuoteArgument(file) << QStringLiteral("input_pw")
               << QStringLiteral("A=PROMPT");
        call.input = password.toLocal8Bit() + '\n';
    }
    return tokens;
}

}  // namespace

ToolkitCall DumpCommand(const QString& programFolder, const QString& file, const QString& dumpFile,
                        const QString& password) {
    ToolkitCall call;
    QStringList tokens = inputTokens(programFolder, file, password, call);
    tokens << QStringLiteral("dumpdata") << QStringLiteral("output") << QuoteArgument(dumpFile);
    call.commandLine = tokens.join(QLatin1Char(' '));
    return call;
}

bool NeedsPassword(const QByteArray& errorTail) {
    return errorTail.contains("the file needs a password");
}

ToolkitCall UpdateCommand(const QString& programFolder, const QString& file,
                          const QString& infoFile, const QString& output, const QString& password,
                          bool removeOtherMetadata) {
    ToolkitCall call;
    QStringList tokens = inputTokens(programFolder, file, password, call);
    tokens << QStringLiteral("update_info") << QuoteArgument(infoFile) << QStringLiteral("output")
           << QuoteArgument(output);
    if (removeOtherMetadata) {
        tokens << QStringLiteral("drop_xmp") << QStringLiteral("drop_other_metadata");
    }
    tokens << QStringLiteral("dont_ask");
    call.commandLine = tokens.join(QLatin1Char(' '));
    return call;
}

QByteArray InfoText(const QList<InfoField>& fields) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const InfoField& field : fields) {
        // Both toolkits decode entities: an "&" of the person's is written as one, so
        // "&amp;" typed stays "&amp;". A line break would end the value's line early and
        // make the rest a line of its own.
        QString value = field.second;
        value.replace(QLatin1Char('&'), QStringLiteral("&#38;"));
        value.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
        value.replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
        // "InfoBegin" starts each record: without it the real pdftk applies only the first.
        text += QStringLiteral("InfoBegin") + crlf;
        text += QStringLiteral("InfoKey: ") + field.first + crlf;
        text += QStringLiteral("InfoValue: ") + value + crlf;
    }
    text += crlf;
    return text.toLocal8Bit();
}

namespace {

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(begin, end - begin);
}

}  // namespace

QStringList ParseDump(const QByteArray& dump) {
    static const char* const kKeys[] = {"Creator", "Producer", "Title", "Author"};
    QStringList lines = QString::fromLocal8Bit(dump).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    QStringList rows;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        for (const char* key : kKeys) {
            if (lines[i].contains(QStringLiteral("InfoKey: ") + QLatin1String(key))) {
                QString value = lines[i + 1];
                value.remove(QStringLiteral("InfoValue:"));
                rows << QLatin1String(key) + QStringLiteral(": ") + TrimBlanks(value);
            }
        }
    }
    return rows;
}

QString ToolkitFailure(int exitCode, const QByteArray& errorTail) {
    const QList<QByteArray> lines = errorTail.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        QString text = QString::fromLocal8Bit(*line).simplified();
        // "pdftk: error: ..." says nothing the closing box does not say already.
        static const QRegularExpression prefix(QStringLiteral("^(pdftk: )?(error: )?"),
                                               QRegularExpression::CaseInsensitiveOption);
        text.remove(prefix);
        if (!text.isEmpty()) {
            return text;
        }
    }
    if (exitCode <= kStartFailureBase + 0xFFFF && exitCode >= kStartFailureBase) {
        return QStringLiteral("the toolkit could not be started (error %1)")
            .arg(exitCode - kStartFailureBase);
    }
    return QStringLiteral("the toolkit ended with status %1").arg(exitCode);
}

namespace {

// The dump's entities undone, in one pass as the toolkit writes them.
QString decoded(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(?:(amp|lt|gt|quot|apos)|#(\\d{1,7})|#[xX]([0-9a-fA-F]{1,6}));"));
    static const QMap<QString, QString> named = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                 {QStringLiteral("lt"), QStringLiteral("<")},
                                                 {QStringLiteral("gt"), QStringLiteral(">")},
                                                 {QStringLiteral("quot"), QStringLiteral("\"")},
                                                 {QStringLiteral("apos"), QStringLiteral("'")}};
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        if (!m.captured(1).isEmpty()) {
            out += named.value(m.captured(1));
        } else {
            const char32_t c = m.captured(2).isEmpty() ? m.captured(3).toUInt(nullptr, 16)
                                                       : m.captured(2).toUInt();
            out += QString::fromUcs4(&c, 1);
        }
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

}  // namespace

DumpFields ParseFieldDump(const QByteArray& dump) {
    DumpFields fields;
    QString key;
    for (QByteArray line : dump.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const QString value = decoded(QString::fromLocal8Bit(line.mid(line.indexOf(": ") + 2)));
        if (line.startsWith("InfoKey: ") || line.startsWith("XmpKey: ")) {
            key = value;
        } else if (line.startsWith("InfoValue: ")) {
            fields.info.insert(std::exchange(key, {}), value);
        } else if (line.startsWith("XmpValue: ")) {
            fields.xmp.insert(std::exchange(key, {}), value);
        } else if (line.startsWith("HiddenMetadata: ")) {
            fields.hidden << value;
        }
    }
    return fields;
}

QString StoredField(const QMap<QString, QString>& info, const QMap<QString, QString>& xmp,
                    const QString& key, bool* fromXmp) {
    const bool xmpOnly = info.value(key).isEmpty() && !xmp.value(key).isEmpty();
    if (fromXmp) {
        *fromXmp = xmpOnly;
    }
    return xmpOnly ? xmp.value(key) : info.value(key);
}
