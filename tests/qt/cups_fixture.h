// A private CUPS server for the tests that print to a real printing system.
//
// The server runs from its own configuration in a temporary directory (spool, state, cache,
// logs and its programs folder there too), listens on a free loopback port and on a socket in
// that directory only, and is stopped by its process id when the fixture ends. Its queues print
// to files through small PPDs of our own: the full one declares the options the printer sends
// (PageSize, InputSlot, ColorModel, print quality, two-sided printing) and sizes of any size,
// the plain one only Letter and Legal, monochrome, from an automatic and a manual source. The only
// filter is pdftopdf, and job histories and documents are kept so that tests can read them back. A
// failing queue takes every job and has it aborted by a backend of ours (a shell script in the
// server's programs folder that reads the job and exits with an error).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

namespace folivex::qt::testing {

class PrivateCupsServer {
 public:
  PrivateCupsServer();
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // Starts cupsd and waits until it answers; false (with failure() saying why) when it cannot be
  // started at all on this machine.
  bool start();
  // Stops the server by its process id and waits for it to end. Safe to call twice.
  void stop();
  bool running() const { return pid_ > 0; }
  const std::string& failure() const { return failure_; }

  // "127.0.0.1:<port>", as the printer's destination and the CUPS clients take it.
  const std::string& server() const { return server_; }
  // The path of the server's local socket, which names the same server.
  const std::string& socketPath() const { return socket_; }

  enum class Model { Full, Plain };
  // Adds a queue on a file device with one of our PPDs; true when the server took it.
  bool addQueue(const std::string& name, Model model = Model::Full);
  // Adds a queue that accepts every job and then aborts it: the backend reads the job, says
  // kFailingBackendMessage and exits with an error, and the queue's error policy aborts the job.
  bool addFailingQueue(const std::string& name);
  static constexpr const char* kFailingBackendMessage = "The Folivex test printer jammed";
  bool removeQueue(const std::string& name);
  bool setDefaultQueue(const std::string& name);
  // Makes a queue refuse new jobs with a reason, or take them again.
  bool rejectJobs(const std::string& name, const std::string& reason);
  bool acceptJobs(const std::string& name);
  // Stops a queue (it takes jobs and holds them) with a reason, or starts it again.
  bool stopQueue(const std::string& name, const std::string& reason);
  bool startQueue(const std::string& name);
  // Adds a queue whose printer is an IPP printer that cannot be reached: nothing listens on its
  // port, and CUPS's ipp backend keeps trying.
  bool addUnreachableQueue(const std::string& name);

  // An IPP Everywhere printer of its own: CUPS's ippeveprinter on a free loopback port, taking
  // PDF, and a driverless queue for it made by `lpadmin -m everywhere`. False, with failure()
  // saying why, where ippeveprinter cannot start on this machine.
  bool addEverywhereQueue(const std::string& name);
  // Ends the ippeveprinter by its process id: its queue's printer cannot be reached any more.
  void stopEverywherePrinter();

  // The ids ("queue-N") of every job the queue has received, oldest first.
  std::vector<std::string> jobsOf(const std::string& queue) const;
  // A job's attributes as the server keeps them: name -> value text, as ipptool prints them.
  std::map<std::string, std::string> jobAttributes(const std::string& jobId) const;
  // The document of a job exactly as the server received it.
  QString spooledDocument(const std::string& jobId) const;

 private:
  bool writeConfiguration(int port);
  bool addPrinter(const QStringList& arguments);
  // Runs a CUPS program against this server; its output, or nullopt-like failure via ok.
  QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr) const;
  // Whether the program ran and ended well.
  bool succeeds(const QString& program, const QStringList& arguments) const;

  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
  std::string server_;
  std::string socket_;
  std::string failure_;
  pid_t pid_ = -1;
  pid_t everywherePid_ = -1;
  // ippeveprinter wants an mDNS responder even when it advertises nothing: a message bus and an
  // avahi-daemon of the fixture's own, started for it where avahi-daemon is installed. Only one
  // avahi-daemon can run on a machine, so the fixtures take turns (a lock file) while theirs runs.
  bool startMdnsResponder(std::string& busAddress);
  void stopMdnsResponder();
  pid_t busPid_ = -1;
  pid_t avahiPid_ = -1;
  int mdnsLock_ = -1;
};

// TMPDIR set to a folder while it lives (the store of a document recorded meanwhile goes there),
// and back to what it was when it goes, however the test ends.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const QString& path);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

 private:
  bool had_ = false;
  std::string before_;
};

// A test with a private server and one queue, "folivex-test", already there. Skipped, with the
// reason, only where cupsd cannot be started at all.
class CupsTest : public ::testing::Test {
 public:
  static constexpr const char* kQueue = "folivex-test";

 protected:
  void SetUp() override;
  void TearDown() override;

  PrivateCupsServer cups;
};

}  // namespace folivex::qt::testing
