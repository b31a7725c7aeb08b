/*
 * Runs a throwaway CUPS scheduler for tests, with its configuration, spool and socket in a
 * temporary folder, and drives it through the CUPS command line tools. start() comes first: it
 * sets root_, socket_ and server_, on which the queue and job methods rely. Queues print to a
 * file, to a backend that fails, to a port where nobody listens or to a local ippeveprinter, which
 * may get its own D-Bus and avahi-daemon. Child processes are kept by pid and ended by stop(),
 * which TearDown and the destructor both call.
 */
#include "cups_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstring>

// POSIX leaves the declaration of environ to the program. Both ways of starting a daemon below
// hand it on, so that the children inherit the test's environment.
extern char** environ;

namespace folivex::qt::testing {

namespace {

// The printer of the tests: pages of our paper sizes and of any size, the paper sources, colour
// models and print qualities the printer names, and a PDF in, a PDF out.
constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FOLIVEX.PPD"
*Manufacturer: "Folivex"
*Product: "(Folivex Test Printer)"
*ModelName: "Folivex Test Printer"
*ShortNickName: "Folivex Test Printer"
*NickName: "Folivex Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*HWMargins: 18 18 18 18
*VariablePaperSize: True
*MaxMediaWidth: "3600"
*MaxMediaHeight: "3600"
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 3600
*ParamCustomPageSize Height: 2 points 36 3600
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 3
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatic: ""
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Middle/Middle Tray: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Envelope/Envelope Feeder: ""
*InputSlot EnvManual/Manual Envelope: ""
*InputSlot Tractor/Tractor: ""
*InputSlot SmallFormat/Small Format: ""
*InputSlot LargeFormat/Large Format: ""
*InputSlot LargeCapacity/Large Capacity: ""
*InputSlot Cassette/Cassette: ""
*InputSlot FormSource/Form Source: ""
*CloseUI: *InputSlot
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 30 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Color: ""
*ColorModel Gray/Grayscale: ""
*CloseUI: *ColorModel
*OpenUI *cupsPrintQuality/Print Quality: PickOne
*OrderDependency: 40 AnySetup *cupsPrintQuality
*DefaultcupsPrintQuality: Normal
*cupsPrintQuality Draft/Draft: ""
*cupsPrintQuality Normal/Normal: ""
*cupsPrintQuality High/High: ""
*CloseUI: *cupsPrintQuality
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 50 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// A printer that has neither A4 nor colour nor sizes of its own: Letter and Legal in grey, from
// an automatic or a manual source.
constexpr const char* kPlainPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FOLIVEXP.PPD"
*Manufacturer: "Folivex"
*Product: "(Folivex Plain Printer)"
*ModelName: "Folivex Plain Printer"
*ShortNickName: "Folivex Plain Printer"
*NickName: "Folivex Plain Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*HWMargins: 18 18 18 18
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize Legal/US Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion Legal/US Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea Legal/US Legal: "18 18 594 990"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Legal/US Legal: "612 1008"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatic: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
*OpenUI *cupsPrintQuality/Print Quality: PickOne
*OrderDependency: 40 AnySetup *cupsPrintQuality
*DefaultcupsPrintQuality: Normal
*cupsPrintQuality Draft/Draft: ""
*cupsPrintQuality Normal/Normal: ""
*cupsPrintQuality High/High: ""
*CloseUI: *cupsPrintQuality
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// The backend of the failing queues: it takes the job (from its file argument or its input),
// says why it fails as a backend says it, and exits with CUPS_BACKEND_FAILED. Asked for its
// devices (no arguments) it lists none.
QByteArray failingBackend() {
  // CUPS gives a backend the file to print as its sixth argument, or five arguments and the data
  // on its input. ${6:--} is the sixth argument or, without one, "-", which cat reads as its
  // input. The message lands inside double quotes in the shell script, so it must hold no quote,
  // dollar sign or backtick.
  return QByteArray(
             "#!/bin/sh\n"
             "[ $# -eq 0 ] && exit 0\n"
             "cat \"${6:--}\" > /dev/null\n"
             "echo \"ERROR: ") +
         PrivateCupsServer::kFailingBackendMessage + "\" >&2\nexit 1\n";
}

// Every job attribute, to the user who asks (the tests are not the jobs' owners).
constexpr const char* kGetJobAttributes = R"({
  NAME "Get every attribute of a job"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri job-uri $uri
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
)";

// PATH is searched first, then the sbin folders, which an ordinary user's PATH often lacks
// although cupsd and lpadmin tend to live there. The result is empty when the program is in none
// of them.
QString findProgram(const QString& name) {
  QString path = QStandardPaths::findExecutable(name);
  if (path.isEmpty()) {
    path = QStandardPaths::findExecutable(
        name,
        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
  }
  return path;
}

// Binding to port 0 lets the kernel choose a free port, and getsockname reads back which one. The
// socket is closed before returning, so the number is there for a server to bind, or to stand for
// a port nobody answers on. -1 means no port was found.
int freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// Replaces what the file held. An empty text is a success too: write returns 0, which equals its
// size, and an empty file is left, as addQueue needs it.
bool writeText(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Where this machine's cupsd finds its filters and backends.
QString systemServerBin() {
  // The first folder with a filter subfolder wins. An empty result makes writeConfiguration fail,
  // because a scheduler without filters could not print.
  for (const char* folder : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"}) {
    if (QDir(QString::fromLatin1(folder)).exists(QStringLiteral("filter")))
      return QString::fromLatin1(folder);
  }
  return {};
}

// Ends a process of ours: asks it to end, and kills it when it has not ended after attempts
// looks 25 ms apart. pid is -1 afterwards; nothing is done where it is not above 0.
void EndProcess(pid_t& pid, int attempts) {
  // This check matters beyond tidiness: kill with pid 0 signals the caller's own process group,
  // and with -1 every process the user may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // waitpid with WNOHANG both asks whether the child has ended and reaps it. The time allowed is
    // attempts times 25 ms: 400 looks give about 10 s, 200 about 5 s.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    QThread::msleep(25);
  }
  // SIGKILL cannot be caught or ignored, so the wait without WNOHANG comes to an end, and it
  // leaves no zombie behind.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

PrivateCupsServer::PrivateCupsServer() = default;

PrivateCupsServer::~PrivateCupsServer() {
  stop();
}

bool PrivateCupsServer::writeConfiguration(int port) {
  // The folder "bin/backend" also brings "bin" into being, where the links below are placed, so
  // this loop has to come before them.
  const QDir root(root_);
  for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out", "ppd", "bin/backend"}) {
    if (!root.mkpath(QString::fromLatin1(sub))) return false;
  }
  // The server's programs: the system's filters and helpers, and a backends folder of our own
  // with the failing backend. Run as root, cupsd runs only programs in folders that nobody else
  // may write to.
  const QString serverBin = systemServerBin();
  if (serverBin.isEmpty()) return false;
  for (const char* sub : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"}) {
    const QString target = QDir(serverBin).filePath(QString::fromLatin1(sub));
    // A folder the system lacks is passed over, since installations differ in which helpers they
    // have. One that exists but cannot be linked fails the whole configuration.
    if (QFileInfo::exists(target) &&
        !QFile::link(target, root.filePath(QStringLiteral("bin/") + QString::fromLatin1(sub))))
      return false;
  }
  // CUPS's own IPP backend, for the queues whose printers are IPP printers.
  const QString ipp = QDir(serverBin).filePath(QStringLiteral("backend/ipp"));
  // The result is not checked: only addUnreachableQueue and addEverywhereQueue use ipp: devices,
  // and the other queues work without this backend.
  if (QFileInfo::exists(ipp)) QFile::link(ipp, root.filePath(QStringLiteral("bin/backend/ipp")));
  const QString backend = root.filePath(QStringLiteral("bin/backend/folivex-fail"));
  if (!writeText(backend, failingBackend())) return false;
  // chmod sets the modes whatever the umask of the test run is. The backend also needs its execute
  // bits, which a file written by writeText does not get.
  chmod(QFile::encodeName(root.filePath("bin")).constData(), 0755);
  chmod(QFile::encodeName(root.filePath("bin/backend")).constData(), 0755);
  chmod(QFile::encodeName(backend).constData(), 0755);
  // Run as root, cupsd hands its filters and the file device to the lp user: the tree must be
  // reachable for it. Run as anyone else, it runs as that user.
  chmod(QFile::encodeName(root_).constData(), 0755);
  // The temporary folder gets the mode of /tmp: anyone may create files there, and the sticky bit
  // keeps users from removing each other's. The out folder is open to all because printed output
  // may be written by another user.
  chmod(QFile::encodeName(root.filePath("tmp")).constData(), 01777);
  chmod(QFile::encodeName(root.filePath("out")).constData(), 0777);

  QByteArray conf;
  conf += "Listen 127.0.0.1:" + QByteArray::number(port) + "\n";
  conf += "Listen " + QFile::encodeName(QString::fromStdString(socket_)) + "\n";
  // Several of these settings carry the tests. PreserveJobFiles keeps the documents that
  // spooledDocument points to, and PreserveJobHistory the finished jobs that jobsOf lists.
  // JobPrivateValues none shows jobAttributes every attribute, though the asker is not the job's
  // owner. DirtyCleanInterval 0 writes changes out without delay. With no authentication and a
  // policy that denies nothing, lpadmin needs no password, while the Location blocks admit only
  // the loopback address.
  conf += R"(LogLevel warn
MaxLogSize 0
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles Yes
DirtyCleanInterval 0
MaxJobs 0
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
  // CUPS takes its file locations and its user from cups-files.conf rather than cupsd.conf. Every
  // path set here lies under root_, so the scheduler leaves the system's own spool, logs and state
  // alone and goes away with the temporary folder.
  QByteArray files;
  auto line = [&](const char* key, const QString& value) {
    files += QByteArray(key) + " " + QFile::encodeName(value) + "\n";
  };
  line("ServerRoot", root_);
  line("RequestRoot", root.filePath("spool"));
  line("TempDir", root.filePath("tmp"));
  line("CacheDir", root.filePath("cache"));
  line("StateDir", root.filePath("state"));
  line("ErrorLog", root.filePath("log/error_log"));
  line("AccessLog", root.filePath("log/access_log"));
  line("PageLog", root.filePath("log/page_log"));
  line("Printcap", root.filePath("printcap"));
  line("ServerBin", root.filePath("bin"));
  // cupsd refuses file: device URIs unless this is on, and addQueue makes its queues with them.
  files += "FileDevice Yes\n";
  // Without root's rights cupsd cannot switch to another user, so it is told to use the one it
  // already runs as. That takes names, not numbers: a user or group id with no entry in the
  // system's databases fails the configuration.
  if (geteuid() != 0) {
    const passwd* user = getpwuid(geteuid());
    const group* grp = getgrgid(getegid());
    if (user == nullptr || grp == nullptr) return false;
    files += QByteArray("User ") + user->pw_name + "\n";
    files += QByteArray("Group ") + grp->gr_name + "\n";
  }
  // The file names are a contract with the rest of the class: the queue methods pass the two PPDs
  // to lpadmin, jobAttributes passes the .test file to ipptool, and start() passes both .conf
  // files to cupsd.
  return writeText(root.filePath("cupsd.conf"), conf) &&
         writeText(root.filePath("cups-files.conf"), files) &&
         writeText(root.filePath("folivex.ppd"), kPpd) &&
         writeText(root.filePath("folivex-plain.ppd"), kPlainPpd) &&
         writeText(root.filePath("get-job-attributes.test"), kGetJobAttributes);
}

// Each way of failing leaves its reason in failure_, which SetUp shows when it skips a test. The
// tools are looked for before anything is created, so a machine without CUPS is left untouched.
bool PrivateCupsServer::start() {
  const QString cupsd = findProgram(QStringLiteral("cupsd"));
  if (cupsd.isEmpty()) {
    failure_ = "cupsd is not installed";
    return false;
  }
  for (const char* tool : {"lpstat", "lpadmin", "ipptool", "cupsreject", "cupsaccept"}) {
    if (findProgram(QString::fromLatin1(tool)).isEmpty()) {
      failure_ = std::string(tool) + " is not installed";
      return false;
    }
  }
  // Under /tmp itself, not a private temporary folder: run as root, cupsd's filters run as the lp
  // user and must reach the tree.
  dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/folivex-cupsd-XXXXXX"));
  if (!dir_->isValid()) {
    failure_ = "no temporary directory for cupsd";
    return false;
  }
  root_ = dir_->path();
  // A Unix socket's path must fit in 108 bytes on Linux, so a short folder helps:
  // "/tmp/folivex-cupsd-XXXXXX" has 25 characters and "/cupsd.sock" 11, which makes 36. Both root_
  // and socket_ must be set before writeConfiguration, which writes them into the files.
  socket_ = QDir(root_).filePath(QStringLiteral("cupsd.sock")).toStdString();
  const int port = freeLoopbackPort();
  if (port <= 0 || !writeConfiguration(port)) {
    failure_ = "cannot prepare cupsd's configuration in " + root_.toStdString();
    return false;
  }
  server_ = "127.0.0.1:" + std::to_string(port);

  // These byte arrays are named so that they outlive the pointers argv and the file actions take
  // from them, up to the posix_spawn call.
  const QByteArray program = QFile::encodeName(cupsd);
  const QByteArray conf = QFile::encodeName(QDir(root_).filePath("cupsd.conf"));
  const QByteArray files = QFile::encodeName(QDir(root_).filePath("cups-files.conf"));
  const QByteArray output = QFile::encodeName(QDir(root_).filePath("log/cupsd-output"));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The actions run in the child in the order they were added: output is opened as descriptor 1
  // first, and only then copied to 2, so both streams end up in the one file that is read below if
  // cupsd exits.
  posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The -f option keeps cupsd in the foreground. Otherwise it would fork itself away, and pid_
  // would name a process that ends at once instead of the scheduler that stop() must end.
  std::vector<char*> argv{const_cast<char*>(program.constData()),
                          const_cast<char*>("-f"),
                          const_cast<char*>("-c"),
                          const_cast<char*>(conf.constData()),
                          const_cast<char*>("-s"),
                          const_cast<char*>(files.constData()),
                          nullptr};
  // posix_spawn returns the error number instead of setting errno, which is why the message below
  // is made from spawned.
  const int spawned =
      posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    failure_ = "cupsd could not be started: " + std::string(strerror(spawned));
    return false;
  }

  // Ready when the scheduler says so; a cupsd that exits instead cannot run here.
  for (int attempt = 0; attempt < 400; ++attempt) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped, so its number may be given to another process. With -1 here,
      // stop() will not signal it.
      pid_ = -1;
      QFile log(QDir(root_).filePath("log/error_log"));
      QFile out(output);
      QByteArray why;
      if (out.open(QIODevice::ReadOnly)) why += out.readAll();
      if (log.open(QIODevice::ReadOnly)) why += log.readAll();
      failure_ = "cupsd exited at once: " + why.trimmed().toStdString();
      return false;
    }
    // The text can be matched because run() sets the C locale. The whole phrase is needed: a
    // scheduler that is down is reported as "scheduler is not running", which does not contain it.
    if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
            .contains(QStringLiteral("scheduler is running"))) {
      return true;
    }
    QThread::msleep(25);
  }
  stop();
  failure_ = "cupsd did not answer on " + server_;
  return false;
}

void PrivateCupsServer::stop() {
  // The printer and its responder end before the scheduler. stop() may be called again: after the
  // first call no pid is above 0 and the lock is closed, so nothing is left to do.
  stopEverywherePrinter();
  EndProcess(pid_, 400);
}

bool PrivateCupsServer::succeeds(const QString& program, const QStringList& arguments) const {
  bool ok = false;
  run(program, arguments, &ok);
  return ok;
}

QString PrivateCupsServer::run(const QString& program, const QStringList& arguments,
                               bool* ok) const {
  QProcess process;
  // CUPS_SERVER sends the tools to the private scheduler; without it they would change the
  // machine's own printers. LC_ALL=C keeps their output in the untranslated form that start() and
  // jobsOf parse.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(server_));
  process.setProcessEnvironment(env);
  process.start(findProgram(program), arguments);
  // Allows 10 s to start and 30 s to finish. A program that cannot be started or takes longer
  // counts as failed, whatever it has printed so far.
  const bool finished = process.waitForStarted(10000) && process.waitForFinished(30000);
  if (!finished) process.kill();
  if (ok != nullptr) {
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }
  // Error output is appended to the normal output, so a caller sees the tool's complaint as well.
  // Callers that parse the result must pick out their lines by pattern.
  return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

bool PrivateCupsServer::addPrinter(const QStringList& arguments) {
  return succeeds(QStringLiteral("lpadmin"), arguments);
}

// Makes a queue whose printer is the file out/<name>. The file is made afresh, so output of an
// earlier queue of that name is gone, and it is writable for all because the job may be printed as
// another user.
bool PrivateCupsServer::addQueue(const std::string& name, Model model) {
  const QString device = QDir(root_).filePath("out/" + QString::fromStdString(name));
  QFile::remove(device);
  writeText(device, {});
  chmod(QFile::encodeName(device).constData(), 0666);
  // The place of -E matters to lpadmin: after -p it enables the queue and lets it accept jobs,
  // whereas before -p it asks for an encrypted connection.
  return addPrinter(
      {QStringLiteral("-p"), QString::fromStdString(name), QStringLiteral("-E"),
       QStringLiteral("-v"), QStringLiteral("file:") + device, QStringLiteral("-P"),
       QDir(root_).filePath(model == Model::Full ? QStringLiteral("folivex.ppd")
                                                 : QStringLiteral("folivex-plain.ppd"))});
}

bool PrivateCupsServer::addFailingQueue(const std::string& name) {
  // CUPS picks the backend by the scheme of the device URI, so "folivex-fail:/" runs the script
  // that writeConfiguration put in bin/backend under that name. With abort-job a failed job is
  // given up; other policies would retry it or stop the queue, and later jobs would wait.
  return addPrinter({QStringLiteral("-p"), QString::fromStdString(name), QStringLiteral("-E"),
                     QStringLiteral("-v"), QStringLiteral("folivex-fail:/"), QStringLiteral("-P"),
                     QDir(root_).filePath(QStringLiteral("folivex.ppd")), QStringLiteral("-o"),
                     QStringLiteral("printer-error-policy=abort-job")});
}

bool PrivateCupsServer::removeQueue(const std::string& name) {
  return succeeds(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QString::fromStdString(name)});
}

bool PrivateCupsServer::setDefaultQueue(const std::string& name) {
  return succeeds(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QString::fromStdString(name)});
}

bool PrivateCupsServer::rejectJobs(const std::string& name, const std::string& reason) {
  // Rejecting turns new jobs away at the door, with the reason given. Jobs already in the queue
  // still print, unlike with stopQueue.
  return succeeds(
      QStringLiteral("cupsreject"),
      {QStringLiteral("-r"), QString::fromStdString(reason), QString::fromStdString(name)});
}

bool PrivateCupsServer::acceptJobs(const std::string& name) {
  return succeeds(QStringLiteral("cupsaccept"), {QString::fromStdString(name)});
}

bool PrivateCupsServer::stopQueue(const std::string& name, const std::string& reason) {
  // Disabling stops the printing but not the accepting: new jobs are taken and wait until
  // startQueue.
  return succeeds(
      QStringLiteral("cupsdisable"),
      {QStringLiteral("-r"), QString::fromStdString(reason), QString::fromStdString(name)});
}

bool PrivateCupsServer::startQueue(const std::string& name) {
  return succeeds(QStringLiteral("cupsenable"), {QString::fromStdString(name)});
}

bool PrivateCupsServer::addUnreachableQueue(const std::string& name) {
  // The port was free a moment ago, so nobody answers there and the IPP backend cannot connect.
  // The PPD is given outright, which lets lpadmin make the queue without asking the printer.
  const int port = freeLoopbackPort();
  if (port <= 0) return false;
  return addPrinter({QStringLiteral("-p"), QString::fromStdString(name), QStringLiteral("-E"),
                     QStringLiteral("-v"), QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(port),
                     QStringLiteral("-P"), QDir(root_).filePath(QStringLiteral("folivex.ppd"))});
}

namespace {

// Starts program with arguments, its output into log, with extra variables in its environment.
pid_t SpawnLogged(const QString& program, const QStringList& arguments, const QString& log,
                  const QStringList& environment = {}) {
  const QByteArray path = QFile::encodeName(program);
  const QByteArray logPath = QFile::encodeName(log);
  // Arguments and environment are all built before the fork. Another thread may hold the
  // allocator's lock at that moment, and a child that allocated memory could then hang. args and
  // env own the bytes, while argv and envp only point into them and end with the null that execve
  // requires.
  std::vector<QByteArray> args{path};
  for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<QByteArray> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const QString& e : environment) env.push_back(e.toLocal8Bit());
  std::vector<char*> envp;
  for (QByteArray& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The daemon goes with the test that started it, also when the test crashes: only one
  // avahi-daemon can run on a machine, and one left behind would keep every later one out.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a process of several threads.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Covers the gap before prctl: if the parent died between fork and prctl, no signal will come,
    // and the child's parent is by now another process. On Linux the signal follows the thread
    // that forked, so this function should be called from one that lasts as long as the daemon.
    if (getppid() != parent) _exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execve(path.constData(), argv.data(), envp.data());
    // Reached only when execve failed. _exit leaves out the exit handlers and buffered output the
    // child copied from the test process. The parent sees this as a child that ended early, not as
    // a failed fork.
    _exit(127);
  }
  return pid;
}

// Waits until the file holds text (a log line saying a server is ready); false when the process
// ended first or it took longer than a few seconds.
bool WaitForText(const QString& file, const QByteArray& text, pid_t pid) {
  // The file is read from its start on every look, so a line caught half written is found whole on
  // the next one. 400 looks 25 ms apart make about 10 s.
  for (int attempt = 0; attempt < 400; ++attempt) {
    QFile f(file);
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    QThread::msleep(25);
  }
  return false;
}

}  // namespace

// Starts a private system bus and then an avahi-daemon on it. busAddress is for use only when the
// result is true. On false addEverywhereQueue goes on without a responder, since not every
// ippeveprinter needs one.
bool PrivateCupsServer::startMdnsResponder(std::string& busAddress) {
  const QString avahi = findProgram(QStringLiteral("avahi-daemon"));
  const QString bus = findProgram(QStringLiteral("dbus-daemon"));
  if (avahi.isEmpty() || bus.isEmpty()) return false;
  const QString folder = QDir(root_).filePath(QStringLiteral("mdns"));
  QDir().mkpath(folder);
  // The lock file is shared by all test processes on the machine, and flock waits until the one
  // holding it lets go. O_CLOEXEC is essential: a flock lasts until every copy of its descriptor
  // is closed, so a daemon that inherited one would go on holding the lock.
  mdnsLock_ = ::open("/tmp/folivex-tests-mdns.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (mdnsLock_ < 0 || flock(mdnsLock_, LOCK_EX) != 0) {
    stopMdnsResponder();
    return false;
  }
  const QString socketPath = QDir(folder).filePath(QStringLiteral("bus"));
  QFile busConf(QDir(folder).filePath(QStringLiteral("bus.conf")));
  if (!busConf.open(QIODevice::WriteOnly)) return false;
  // The policy lets any user own any name and send to anyone, so avahi-daemon can claim its name
  // without the policy files a real system bus would need.
  busConf.write(
      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
      "<busconfig><type>system</type><listen>unix:path=" +
      QFile::encodeName(socketPath) +
      "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
      "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
      "</policy></busconfig>\n");
  busConf.close();
  QFile avahiConf(QDir(folder).filePath(QStringLiteral("avahi.conf")));
  if (!avahiConf.open(QIODevice::WriteOnly)) return false;
  // Only the loopback interface is used, so nothing is announced to the network the machine is on.
  avahiConf.write(
      "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
      "[publish]\npublish-hinfo=no\npublish-workstation=no\npublish-addresses=no\n");
  avahiConf.close();
  const QString busLog = QDir(folder).filePath(QStringLiteral("bus.log"));
  // With --nofork the pid stays that of the bus. --print-address writes the address to the log
  // once the bus listens, and that is the text waited for below.
  busPid_ = SpawnLogged(bus,
                        {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                         QStringLiteral("--config-file=") + busConf.fileName()},
                        busLog);
  if (busPid_ <= 0 || !WaitForText(busLog, "unix:path=", busPid_)) {
    stopMdnsResponder();
    return false;
  }
  // Built from the known path rather than read from the log, where dbus-daemon adds a guid to the
  // address.
  busAddress = "unix:path=" + socketPath.toStdString();
  const QString avahiLog = QDir(folder).filePath(QStringLiteral("avahi.log"));
  avahiPid_ = SpawnLogged(
      avahi,
      {QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"),
       QStringLiteral("--no-rlimits"), QStringLiteral("--no-proc-title"), QStringLiteral("-f"),
       avahiConf.fileName()},
      avahiLog, {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + QString::fromStdString(busAddress)});
  if (avahiPid_ <= 0 || !WaitForText(avahiLog, "Server startup complete", avahiPid_)) {
    stopMdnsResponder();
    return false;
  }
  return true;
}

void PrivateCupsServer::stopMdnsResponder() {
  // avahi-daemon is a client of the bus, so it ends first. The lock is released last, when both
  // daemons are gone, so that the next test process can start its own.
  EndProcess(avahiPid_, 200);
  EndProcess(busPid_, 200);
  if (mdnsLock_ >= 0) ::close(mdnsLock_);  // the lock goes with the descriptor
  mdnsLock_ = -1;
}

bool PrivateCupsServer::addEverywhereQueue(const std::string& name) {
  const QString program = findProgram(QStringLiteral("ippeveprinter"));
  if (program.isEmpty()) {
    failure_ = "ippeveprinter is not installed";
    return false;
  }
  const int port = freeLoopbackPort();
  const QString spool = QDir(root_).filePath(QStringLiteral("everywhere"));
  if (port <= 0 || !QDir().mkpath(spool)) {
    failure_ = "no port or folder for ippeveprinter";
    return false;
  }
  const QString output = QDir(root_).filePath("log/ippeveprinter-output");
  // Where this machine's ippeveprinter needs an mDNS responder, it gets one of the fixture's.
  std::string busAddress;
  QStringList environment;
  if (startMdnsResponder(busAddress))
    environment << QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + QString::fromStdString(busAddress);
  // The printer accepts PDF and PWG raster and spools inside the fixture's tree. With "-r off" it
  // does not advertise itself, and the queue finds it by the URI below instead.
  everywherePid_ = SpawnLogged(
      program,
      {QStringLiteral("-p"), QString::number(port), QStringLiteral("-r"), QStringLiteral("off"),
       QStringLiteral("-f"), QStringLiteral("application/pdf,image/pwg-raster"),
       QStringLiteral("-d"), spool, QStringLiteral("Folivex Everywhere")},
      output, environment);
  if (everywherePid_ <= 0) {
    everywherePid_ = -1;
    failure_ = "ippeveprinter could not be started: " + std::string(strerror(errno));
    return false;
  }
  const std::string uri = "ipp://127.0.0.1:" + std::to_string(port) + "/ipp/print";
  // Ready when it answers on its port; one that exits instead cannot run here.
  for (int attempt = 0; attempt < 400; ++attempt) {
    int status = 0;
    if (waitpid(everywherePid_, &status, WNOHANG) == everywherePid_) {
      everywherePid_ = -1;
      QFile out(output);
      const QByteArray why = out.open(QIODevice::ReadOnly) ? out.readAll().trimmed() : QByteArray();
      failure_ = "ippeveprinter exited at once: " + why.toStdString();
      return false;
    }
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // A connection that opens is proof enough that the printer listens, and it is closed again
    // unused. lpadmin must wait for this, because "-m everywhere" asks the printer itself for its
    // abilities when it makes the queue.
    const bool answers =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    if (answers) {
      if (addPrinter({QStringLiteral("-p"), QString::fromStdString(name), QStringLiteral("-E"),
                      QStringLiteral("-v"), QString::fromStdString(uri), QStringLiteral("-m"),
                      QStringLiteral("everywhere")})) {
        return true;
      }
      failure_ = "lpadmin -m everywhere did not make a queue for " + uri;
      stopEverywherePrinter();
      return false;
    }
    QThread::msleep(25);
  }
  stopEverywherePrinter();
  failure_ = "ippeveprinter did not answer on " + uri;
  return false;
}

void PrivateCupsServer::stopEverywherePrinter() {
  // The printer may be using the responder's bus, so it is ended before them.
  EndProcess(everywherePid_, 200);
  stopMdnsResponder();
}

// The ids of a queue's jobs, finished ones included ("-W all"), oldest first. The list is empty
// when the queue has none or lpstat fails.
std::vector<std::string> PrivateCupsServer::jobsOf(const std::string& queue) const {
  const QString listing =
      run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                     QStringLiteral("-o"), QString::fromStdString(queue)});
  std::vector<std::string> ids;
  // The name is escaped because it may hold characters that mean something in a pattern. Each id
  // must start a line and be followed by a space, which keeps out error text and the rest of the
  // line.
  const QRegularExpression id(QStringLiteral("^(%1-\\d+)\\s")
                                  .arg(QRegularExpression::escape(QString::fromStdString(queue))),
                              QRegularExpression::MultilineOption);
  for (auto it = id.globalMatch(listing); it.hasNext();) {
    ids.push_back(it.next().captured(1).toStdString());
  }
  // Sorted by number, not as text: "Q-9" comes before "Q-10", which text order would turn round.
  // The last hyphen is the one that counts, since a queue's name may hold others.
  auto number = [](const std::string& id) { return std::stoi(id.substr(id.rfind('-') + 1)); };
  std::sort(ids.begin(), ids.end(),
            [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
  return ids;
}

namespace {
// "My-Queue-12" gives "12". An id without a hyphen comes back whole, because npos + 1 is 0.
QString jobNumber(const std::string& jobId) {
  return QString::fromStdString(jobId.substr(jobId.rfind('-') + 1));
}
}  // namespace

std::map<std::string, std::string> PrivateCupsServer::jobAttributes(
    const std::string& jobId) const {
  const QString uri =
      QStringLiteral("ipp://%1/jobs/%2").arg(QString::fromStdString(server_), jobNumber(jobId));
  const QString text = run(QStringLiteral("ipptool"),
                           {QStringLiteral("-tv"), uri,
                            QDir(root_).filePath(QStringLiteral("get-job-attributes.test"))});
  // "        copies (integer) = 2"
  std::map<std::string, std::string> attributes;
  // Group 1 is the name, group 2 the type, which is dropped, and group 3 the value: the line above
  // gives "copies" the text "2". A name that occurs twice keeps its last value, and the map stays
  // empty when no line matches.
  const QRegularExpression line(QStringLiteral("^\\s+([A-Za-z][\\w-]*) \\(([^)]*)\\) = (.*)$"),
                                QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    attributes[m.captured(1).toStdString()] = m.captured(3).trimmed().toStdString();
  }
  return attributes;
}

QString PrivateCupsServer::spooledDocument(const std::string& jobId) const {
  // cupsd names spooled files by job and document number, the job padded to five digits: job 12
  // has its first document in "d00012-001", and job 123456 in "d123456-001". The path is only put
  // together here, not checked for a file.
  return QDir(root_).filePath(
      QStringLiteral("spool/d%1-001").arg(jobNumber(jobId).toInt(), 5, 10, QLatin1Char('0')));
}

TemporaryFolder::TemporaryFolder(const QString& path) {
  // The value is copied because setenv may invalidate the pointer getenv returned. had_ tells a
  // variable that was unset from one that was empty, so the destructor can restore either state
  // exactly.
  const char* before = std::getenv("TMPDIR");
  had_ = before != nullptr;
  if (had_) before_ = before;
  ::setenv("TMPDIR", QFile::encodeName(path).constData(), 1);
}

TemporaryFolder::~TemporaryFolder() {
  if (had_)
    ::setenv("TMPDIR", before_.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

void CupsTest::SetUp() {
  // A machine that cannot run a private cupsd skips the test with the reason from failure(). A
  // cupsd that runs but refuses the queue is a real failure, so that is asserted instead.
  if (!cups.start()) {
    GTEST_SKIP() << "No private CUPS server on this machine (" << cups.failure()
                 << "); the tests that print through CUPS are skipped.";
  }
  ASSERT_TRUE(cups.addQueue(kQueue)) << "cupsd runs but does not take the test queue";
}

void CupsTest::TearDown() {
  // GoogleTest calls this after a skipped or failed SetUp as well, so it must cope with a server
  // that never started. The destructor's later stop() then finds nothing to end.
  cups.stop();
}

}  // namespace folivex::qt::testing
