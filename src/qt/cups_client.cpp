#include "cups_client.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace folivex::qt::cups {

namespace {

// A lookup is a question the server answers at once; a submission sends the whole document.
constexpr int kLookupWaitMs = 10000;
constexpr int kSubmitWaitMs = 120000;

struct Run {
  bool ran = false;  // started and finished within the wait
  int exitCode = -1;
  QString out;
  QString err;
  std::string failure;  // when it did not run: why
};

// Runs a client program. Texts meant for parsing ask for the C locale; texts that may reach the
// user keep the user's language.
Run runClient(const QString& program, QStringList arguments, const std::string& server,
              bool cLocale, int waitMs) {
  Run run;
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    run.failure = "The CUPS client program " + program.toStdString() + " is not installed.";
    return run;
  }
  if (!server.empty()) {
    arguments = QStringList{QStringLiteral("-h"), QString::fromStdString(server)} + arguments;
  }
  QProcess process;
  if (cLocale) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
  }
  process.start(path, arguments);
  if (!process.waitForStarted(waitMs)) {
    run.failure = "The CUPS client program " + program.toStdString() + " could not be started.";
    return run;
  }
  process.closeWriteChannel();
  if (!process.waitForFinished(waitMs)) {
    process.kill();
    process.waitForFinished(1000);
    run.failure = "The printing system did not answer.";
    return run;
  }
  run.ran = process.exitStatus() == QProcess::NormalExit;
  run.exitCode = process.exitCode();
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  if (!run.ran) run.failure = "The CUPS client program " + program.toStdString() + " crashed.";
  return run;
}

// A client's message without the client's name in front ("lp: ", "lpstat: "), lines joined.
std::string messageOf(const Run& run, const QString& program) {
  if (!run.failure.empty()) return run.failure;
  QStringList lines;
  const QString prefix = program + QStringLiteral(": ");
  for (QString line : run.err.split(u'\n', Qt::SkipEmptyParts)) {
    line = line.trimmed();
    if (line.startsWith(prefix)) line = line.mid(prefix.size()).trimmed();
    if (!line.isEmpty()) lines << line;
  }
  if (lines.isEmpty()) lines << run.out.trimmed();
  const QString text = lines.join(u' ').trimmed();
  return text.isEmpty() ? std::string("Printer error") : text.toStdString();
}

}  // namespace

std::string defaultQueue(const std::string& server, std::string* message) {
  const Run run =
      runClient(QStringLiteral("lpstat"), {QStringLiteral("-d")}, server, true, kLookupWaitMs);
  static const QRegularExpression line(QStringLiteral("destination:\\s*(\\S+)"));
  const QRegularExpressionMatch m = line.match(run.out);
  if (run.ran && m.hasMatch()) return m.captured(1).toStdString();
  if (message != nullptr) *message = messageOf(run, QStringLiteral("lpstat"));
  return {};
}

std::vector<std::string> queueNames(const std::string& server) {
  const Run run =
      runClient(QStringLiteral("lpstat"), {QStringLiteral("-e")}, server, true, kLookupWaitMs);
  std::vector<std::string> names;
  if (!run.ran || run.exitCode != 0) return names;
  for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
    const QString name = line.trimmed();
    if (!name.isEmpty()) names.push_back(name.toStdString());
  }
  return names;
}

QueueLookup lookUpQueue(const std::string& server, const std::string& name) {
  QueueLookup lookup;
  lookup.queue = name.empty() ? defaultQueue(server, &lookup.message) : name;
  if (lookup.queue.empty()) {
    // With the server down lpstat finds no default either; say that rather than "no default".
    const Run status =
        runClient(QStringLiteral("lpstat"), {QStringLiteral("-r")}, server, true, kLookupWaitMs);
    if (status.ran && status.out.contains(QStringLiteral("not running"))) {
      lookup.message = status.out.trimmed().toStdString();
    }
    return lookup;
  }
  const Run run = runClient(QStringLiteral("lpstat"),
                            {QStringLiteral("-a"), QString::fromStdString(lookup.queue)}, server,
                            false, kLookupWaitMs);
  if (run.ran && run.exitCode == 0) {
    lookup.found = true;
    return lookup;
  }
  lookup.message = messageOf(run, QStringLiteral("lpstat"));
  if (run.ran) {
    // A server that is down makes every queue look unknown; its own status line says why.
    const Run status =
        runClient(QStringLiteral("lpstat"), {QStringLiteral("-r")}, server, true, kLookupWaitMs);
    if (status.ran && status.out.contains(QStringLiteral("not running"))) {
      lookup.message = status.out.trimmed().toStdString();
    }
  }
  return lookup;
}

Submission submit(const std::string& server, const std::string& queue, const std::string& file,
                  const std::vector<JobOption>& options) {
  QStringList arguments{QStringLiteral("-d"), QString::fromStdString(queue)};
  for (const JobOption& option : options) {
    if (option.first == "job-name") {
      arguments << QStringLiteral("-t") << QString::fromStdString(option.second);
    } else {
      arguments << QStringLiteral("-o")
                << QString::fromStdString(option.first + "=" + option.second);
    }
  }
  arguments << QString::fromStdString(file);
  const Run run = runClient(QStringLiteral("lp"), arguments, server, false, kSubmitWaitMs);
  Submission result;
  if (!run.ran || run.exitCode != 0) {
    result.message = messageOf(run, QStringLiteral("lp"));
    return result;
  }
  result.sent = true;
  const QRegularExpression id(QRegularExpression::escape(QString::fromStdString(queue)) +
                              QStringLiteral("-\\d+"));
  const QRegularExpressionMatch m = id.match(run.out);
  if (m.hasMatch()) result.jobId = m.captured(0).toStdString();
  return result;
}

}  // namespace folivex::qt::cups
