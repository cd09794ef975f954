// Temporary stand-in for the runner and contract until they are on main; removed then.
#include "PathHelpers.h"
#include "RunAndWait.h"
#include "ToolkitContract.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

QString TempFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}
QString DumpFilePath() {
    return JoinPath(TempFolder(), QStringLiteral("result.txt"));
}
QString InfoFilePath() {
    return JoinPath(TempFolder(), QStringLiteral("info.txt"));
}
QString ToolkitPath(const QString& programFolder) {
    return JoinPath(programFolder, QStringLiteral("pdftk"));
}
QString SidePath(const QString& file) {
    return file + QLatin1Char('2');
}
static QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}
QString DumpCommand(const QString& programFolder, const QString& file, const QString& dumpFile) {
    return quoted(ToolkitPath(programFolder)) + " " + quoted(file) + " dumpdata output " +
           quoted(dumpFile);
}
ToolkitCall UpdateCommand(const QString& programFolder, const QString& file,
                          const QString& infoFile, const QString& password) {
    QString in = quoted(file) + " ";
    QByteArray input;
    if (!password.isEmpty()) {
        in = "A=" + quoted(file) + " input_pw A=PROMPT ";
        input = password.toLocal8Bit() + "\n";
    }
    return {quoted(ToolkitPath(programFolder)) + " " + in + "update_info " + quoted(infoFile) +
                " output " + quoted(SidePath(file)) + " dont_ask",
            input};
}
QByteArray InfoText(const QList<InfoField>& fields) {
    QByteArray text;
    for (const InfoField& f : fields) {
        text += "InfoBegin\r\nInfoKey: " + f.first.toLocal8Bit() +
                "\r\nInfoValue: " + f.second.toLocal8Bit() + "\r\n";
    }
    return text + "\r\n";
}
QStringList ParseDump(const QByteArray&) {
    return {};
}
int RunAndWait(const QString& commandLine, int, const QByteArray& input) {
    QStringList args = QProcess::splitCommand(commandLine);
    QProcess p;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    const QString program = args.takeFirst();
    p.start(program, args);
    if (!p.waitForStarted()) {
        return kStartFailureBase + 53;
    }
    p.write(input);
    p.closeWriteChannel();
    if (p.state() != QProcess::NotRunning) {
        loop.exec();
    }
    p.waitForFinished();
    return p.exitStatus() == QProcess::CrashExit ? 9 : p.exitCode();
}
