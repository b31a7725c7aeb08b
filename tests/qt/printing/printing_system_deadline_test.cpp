// A printing system that does not answer: a server on 127.0.0.1 that takes connections and never
// answers, or answers one byte at a time. Every conversation with it ends at the printing
// system's deadline as "not answering", while the server is still stalling, and the windows
// paint meanwhile.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cups_fixture.h"
#include "folivex/errors.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/print_choice.h"
#include "folivex/qt/qt_printer.h"
#include "preview_script.h"
#include "qt/printing/cups_client.h"

namespace folivex::qt {
namespace {

using namespace std::chrono_literals;

// A server that accepts every connection and reads what it is sent, but never answers
// (Silent) or sends one byte at a time, never a whole line (Dribbling). It ends by itself after
// its lifetime, and at once when it goes.
class StallingServer {
 public:
  enum class Kind { Silent, Dribbling };

  StallingServer(Kind kind, std::chrono::milliseconds lifetime) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    serving_ = true;
    thread_ = std::thread([this, kind, lifetime] { serve(kind, lifetime); });
  }
  ~StallingServer() {
    if (thread_.joinable()) {
      const char stop = 's';
      (void)::write(stop_[1], &stop, 1);
      thread_.join();
    }
    for (int fd : {listener_, stop_[0], stop_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  bool ready() const { return !address_.empty(); }
  const std::string& address() const { return address_; }
  // True until the server has ended: a caller that returned while it holds is one that gave up.
  bool serving() const { return serving_.load(); }
  // The connections it has taken so far.
  int accepted() const { return accepted_.load(); }

 private:
  void serve(Kind kind, std::chrono::milliseconds lifetime) {
    const auto end = std::chrono::steady_clock::now() + lifetime;
    std::vector<int> clients;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left <= 0ms) break;
      std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (int c : clients) fds.push_back({c, POLLIN, 0});
      const int wait = static_cast<int>(kind == Kind::Dribbling ? std::min<long>(left.count(), 50)
                                                                : left.count());
      if (::poll(fds.data(), fds.size(), wait) < 0) break;
      if (fds[0].revents != 0) break;
      if (fds[1].revents & POLLIN) {
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          clients.push_back(c);
          ++accepted_;
        }
      }
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (fds[i].revents & POLLIN) {
          char buffer[4096];
          (void)::read(fds[i].fd, buffer, sizeof buffer);
        }
      }
      if (kind == Kind::Dribbling) {
        for (int c : clients) (void)::send(c, "H", 1, MSG_NOSIGNAL);
      }
    }
    serving_ = false;
    for (int c : clients) ::close(c);
  }

  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string address_;
  std::atomic<bool> serving_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

// The deadline short for the tests, and back to what it was afterwards.
class ShortDeadline {
 public:
  ShortDeadline() { QtPrinter::setPrintingSystemDeadline(300ms); }
  ~ShortDeadline() { QtPrinter::setPrintingSystemDeadline(before_); }

 private:
  std::chrono::milliseconds before_ = QtPrinter::printingSystemDeadline();
};

bool saysNotAnswering(const std::string& text, const StallingServer& server) {
  return text.find("The printing system at " + server.address() + " did not answer within") !=
         std::string::npos;
}

TEST(PrintingSystemDeadline, IsAFewSecondsUnlessSet) {
  EXPECT_EQ(QtPrinter::printingSystemDeadline(), cups::kDefaultDeadline);
  EXPECT_GE(cups::kDefaultDeadline, 1s);
  EXPECT_LE(cups::kDefaultDeadline, 10s);
  {
    const ShortDeadline shorter;
    EXPECT_EQ(QtPrinter::printingSystemDeadline(), 300ms);
    EXPECT_EQ(cups::notAnswering("h:1"),
              "The printing system at h:1 did not answer within 0.3 seconds");
  }
  EXPECT_EQ(QtPrinter::printingSystemDeadline(), cups::kDefaultDeadline);
}

class StalledPrintingSystem : public ::testing::TestWithParam<StallingServer::Kind> {
 protected:
  void SetUp() override { ASSERT_TRUE(server.ready()) << "no loopback socket for the server"; }

  const ShortDeadline deadline;
  // Far longer than the deadline: a call that waits for the server instead of its deadline
  // returns only once the server has ended.
  StallingServer server{GetParam(), 8s};
};

TEST_P(StalledPrintingSystem, EveryConversationEndsAtTheDeadlineAsNotAnswering) {
  EXPECT_TRUE(QtPrinter::systemPrinters(server.address()).empty());
  EXPECT_TRUE(server.serving());
  EXPECT_TRUE(QtPrinter::defaultSystemPrinter(server.address()).empty());
  EXPECT_TRUE(server.serving());

  // Making the printer does not wait; the first question about it waits the deadline at most.
  QtPrinter printer(PrinterDestination::systemPrinter("q", server.address()));
  EXPECT_FALSE(printer.available());
  EXPECT_TRUE(server.serving());
  EXPECT_TRUE(saysNotAnswering(printer.unavailableReason(), server)) << printer.unavailableReason();

  // Drawing on it cannot start a job, and says why.
  try {
    printer.Print("Never");
    ADD_FAILURE() << "a job started on a printing system that does not answer";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482);
    EXPECT_TRUE(saysNotAnswering(e.description(), server)) << e.description();
  }
  EXPECT_TRUE(server.serving());
  EXPECT_GE(server.accepted(), 3) << "every conversation reached the server";
}

// Making the window waits for nothing: with a deadline longer than the server stalls, a window
// that waited for its printer's queue would be made only once the server had gone.
TEST_P(StalledPrintingSystem, MakingTheWindowWaitsForNoAnswer) {
  QtPrinter::setPrintingSystemDeadline(60s);
  {
    PreviewPrintWidget widget(nullptr, PrinterDestination::systemPrinter("q", server.address()));
    EXPECT_TRUE(server.serving());
    QtPrinter::setPrintingSystemDeadline(300ms);
  }
  EXPECT_TRUE(server.serving());
}

// A widget that counts its paints, and the paints made before the print dialog showed.
class PaintProbe : public QWidget {
 public:
  int paintsBeforeTheChoice = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    bool choiceShown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<PrintChoiceDialog*>(w) != nullptr && w->isVisible()) choiceShown = true;
    }
    if (!choiceShown) ++paintsBeforeTheChoice;
  }
};

TEST_P(StalledPrintingSystem, PrintInTheDialogAsksWhereWhileTheWindowsGoOnPainting) {
  QTemporaryDir dir;
  const testing::TemporaryFolder tmp(dir.path());
  QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
  PaintProbe probe;
  probe.resize(50, 50);
  probe.show();
  QPointer<PreviewPrintDialog> dialog =
      new PreviewPrintDialog(nullptr, PrinterDestination::systemPrinter("q", server.address()));
  dialog->setSettings(&settings);
  std::vector<std::string> boxes;
  dialog->widget().host().setMessageBoxHandler([&](const std::string& t) { boxes.push_back(t); });
  dialog->control().setCurrentX(1440);
  dialog->control().setCurrentY(1440);
  dialog->control().PreviewText("Page 1", false);

  QStringList offered;
  bool choiceWhileServing = false;
  bool pressed = false;
  QTimer repaint;  // the probe is asked to paint again and again
  QObject::connect(&repaint, &QTimer::timeout, &probe, [&] { probe.update(); });
  auto pages = [&] { return qobject_cast<QLineEdit*>(dialog->widget().child("Pages"))->text(); };
  testing::RunScripted(dialog->control(),
                       {[&] {
                          if (pages() != " 1/ 1") return false;
                          probe.paintsBeforeTheChoice = 0;
                          repaint.start(10);
                          // The user presses "Print Document"; the dialog asks where, once the
                          // printing system has been asked which queues it has.
                          QTimer::singleShot(0, [&] {
                            pressed = true;
                            QTest::mouseClick(dialog->widget().child("Command1(0)"),
                                              Qt::LeftButton);
                          });
                          return true;
                        },
                        [&] {
                          for (QWidget* w : QApplication::topLevelWidgets()) {
                            auto* choice = qobject_cast<PrintChoiceDialog*>(w);
                            if (choice == nullptr || !choice->isVisible()) continue;
                            choiceWhileServing = server.serving();
                            auto* destination = choice->findChild<QComboBox*>("Destination");
                            for (int i = 0; i < destination->count(); ++i)
                              offered << destination->itemText(i);
                            choice->findChild<QDialogButtonBox*>("Buttons")
                                ->button(QDialogButtonBox::Cancel)
                                ->click();
                            return true;
                          }
                          return false;
                        },
                        [&] {
                          repaint.stop();
                          dialog->closePreview();
                          return true;
                        }},
                       [&] {
                         if (dialog) dialog->closePreview();
                       });
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(choiceWhileServing) << "the print dialog waited for the server, not its deadline";
  EXPECT_EQ(offered, QStringList{QStringLiteral("Save as PDF…")});
  EXPECT_GT(probe.paintsBeforeTheChoice, 0) << "no window painted while the server was asked";
  delete dialog;
}

INSTANTIATE_TEST_SUITE_P(Servers, StalledPrintingSystem,
                         ::testing::Values(StallingServer::Kind::Silent,
                                           StallingServer::Kind::Dribbling),
                         [](const ::testing::TestParamInfo<StallingServer::Kind>& info) {
                           return info.param == StallingServer::Kind::Silent ? "NeverAnswering"
                                                                             : "OneByteAtATime";
                         });

}  // namespace
}  // namespace folivex::qt
