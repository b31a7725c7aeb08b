// Jobs the printing system takes and holds back: a stopped queue, a printer that cannot be
// reached. They are sent (CUPS keeps them), and the host hears why nothing prints, in CUPS's
// words, through the job-warning handler and the window's signal. A driverless queue of an IPP
// Everywhere printer (CUPS's ippeveprinter) feeds the starting bin from its default tray.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/qt_printer.h"

namespace folivex::qt {
namespace {

using testing::CupsTest;
using testing::PrivateCupsServer;

constexpr const char* kReason = "Paper jam in tray 2";

// These tests are about what the printing system says, not about how long it may take to say
// it: a machine under load (a driverless queue asks its printer for every answer) gets a
// generous deadline, put back afterwards.
class GenerousDeadline {
 public:
  GenerousDeadline() { QtPrinter::setPrintingSystemDeadline(std::chrono::seconds(30)); }
  ~GenerousDeadline() { QtPrinter::setPrintingSystemDeadline(before_); }
  GenerousDeadline(const GenerousDeadline&) = delete;
  GenerousDeadline& operator=(const GenerousDeadline&) = delete;

 private:
  std::chrono::milliseconds before_ = QtPrinter::printingSystemDeadline();
};

void printText(QtPrinter& printer, const std::string& text) {
  printer.setCurrentX(1440);
  printer.setCurrentY(1440);
  printer.Print(text);
}

// How a queue comes to hold its jobs back; empty when the queue prints them.
struct HeldCase {
  const char* what;
  // Makes the queue (name) on the server; false when this machine cannot.
  std::function<bool(PrivateCupsServer&, const std::string&)> make;
  const char* because;  // a part of CUPS's reason; null: the job is not held back
};

class HeldJob : public CupsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldJob, IsSentAndToldWithCupssReason) {
  const GenerousDeadline deadline;
  const std::string queue = "folivex-held";
  if (!GetParam().make(cups, queue)) GTEST_SKIP() << GetParam().what << ": " << cups.failure();
  QtPrinter printer(PrinterDestination::systemPrinter(queue, cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  std::vector<JobWarning> warnings;
  std::vector<std::string> failures;
  printer.setJobWarningHandler([&](const JobWarning& w) { warnings.push_back(w); });
  printer.setJobFailedHandler([&](const std::string& m) { failures.push_back(m); });
  printText(printer, "Held");
  printer.EndDoc();

  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  EXPECT_EQ(cups.jobsOf(queue), printer.sentJobs()) << "CUPS keeps the job";
  std::vector<JobWarning> held;
  for (const JobWarning& w : warnings) {
    if (w.option == "job-state") held.push_back(w);
  }
  if (GetParam().because == nullptr) {
    EXPECT_TRUE(held.empty()) << held.front().message;
    return;
  }
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NE(held[0].message.find(printer.sentJobs()[0]), std::string::npos) << held[0].message;
  EXPECT_NE(held[0].message.find(GetParam().because), std::string::npos) << held[0].message;
  EXPECT_TRUE(held[0].sent == "pending" || held[0].sent == "processing") << held[0].sent;
}

INSTANTIATE_TEST_SUITE_P(
    Queues, HeldJob,
    ::testing::Values(
        HeldCase{"a queue that prints",
                 [](PrivateCupsServer& s, const std::string& q) { return s.addQueue(q); }, nullptr},
        HeldCase{"a stopped queue",
                 [](PrivateCupsServer& s, const std::string& q) {
                   return s.addQueue(q) && s.stopQueue(q, kReason);
                 },
                 kReason},
        HeldCase{
            "a printer that cannot be reached",
            [](PrivateCupsServer& s, const std::string& q) { return s.addUnreachableQueue(q); },
            "The printer may not exist or is unavailable at this time"},
        HeldCase{"a stopped driverless queue",
                 [](PrivateCupsServer& s, const std::string& q) {
                   return s.addEverywhereQueue(q) && s.stopQueue(q, kReason);
                 },
                 kReason},
        HeldCase{"a driverless queue whose printer has gone",
                 [](PrivateCupsServer& s, const std::string& q) {
                   if (!s.addEverywhereQueue(q)) return false;
                   s.stopEverywherePrinter();
                   return true;
                 },
                 "The printer may not exist or is unavailable at this time"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) {
      std::string name;
      bool upper = true;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (*c == ' ') {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(*c)) : *c;
        upper = false;
      }
      return name;
    });

// In the dialog a held job is the window's signal too, and the job is still sent.
TEST_F(CupsTest, AHeldJobPrintedFromTheDialogIsItsSignal) {
  QTemporaryDir dir;
  const testing::TemporaryFolder tmp(dir.path());
  QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
  ASSERT_TRUE(cups.stopQueue(kQueue, kReason));
  {
    PreviewPrintDialog dialog(nullptr, PrinterDestination::systemPrinter(kQueue, cups.server()));
    dialog.setSettings(&settings);
    QSignalSpy warned(&dialog, &PreviewPrintDialog::printJobWarning);
    QSignalSpy finished(&dialog, &PreviewPrintDialog::printingFinished);
    dialog.control().setCurrentX(1440);
    dialog.control().setCurrentY(1440);
    dialog.control().PreviewText("Held", false);
    dialog.control().setOutput(2);
    dialog.control().EndDocument();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool()) << "the job is sent";
    ASSERT_EQ(cups.jobsOf(kQueue).size(), 1u);
    ASSERT_EQ(warned.count(), 1);
    const std::string message = warned[0][0].toString().toStdString();
    EXPECT_NE(message.find(kReason), std::string::npos) << message;
    EXPECT_NE(message.find(cups.jobsOf(kQueue)[0]), std::string::npos) << message;
  }
}

// The starting bin (1, "Upper") on printers without an upper tray goes to their default tray
// unwarned; a bin the printer lacks that the job asked for on purpose is still told.
struct BinCase {
  const char* what;
  std::function<bool(PrivateCupsServer&, const std::string&)> make;
  std::int16_t bin;
  bool warned;
};

class PaperBinOnQueue : public CupsTest, public ::testing::WithParamInterface<BinCase> {};

TEST_P(PaperBinOnQueue, TheStartingBinNeedsNoUpperTray) {
  const GenerousDeadline deadline;
  const std::string queue = "folivex-bins";
  if (!GetParam().make(cups, queue)) GTEST_SKIP() << GetParam().what << ": " << cups.failure();
  QtPrinter printer(PrinterDestination::systemPrinter(queue, cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  std::vector<JobWarning> warnings;
  printer.setJobWarningHandler([&](const JobWarning& w) { warnings.push_back(w); });
  printer.setPaperBin(GetParam().bin);
  printText(printer, "Bin");
  printer.EndDoc();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  std::vector<JobWarning> bins;
  for (const JobWarning& w : warnings) {
    if (w.option == "InputSlot") bins.push_back(w);
  }
  ASSERT_EQ(bins.size(), GetParam().warned ? 1u : 0u) << bins.front().message;
  const auto attributes = cups.jobAttributes(printer.sentJobs()[0]);
  if (!GetParam().warned) {
    EXPECT_EQ(attributes.count("InputSlot"), 0u) << "the printer's default tray";
  } else {
    EXPECT_NE(bins[0].message.find("(bin " + std::to_string(GetParam().bin) + ")"),
              std::string::npos)
        << bins[0].message;
  }
}

bool everywhere(PrivateCupsServer& s, const std::string& q) {
  return s.addEverywhereQueue(q);
}
bool plain(PrivateCupsServer& s, const std::string& q) {
  return s.addQueue(q, PrivateCupsServer::Model::Plain);
}

INSTANTIATE_TEST_SUITE_P(
    Bins, PaperBinOnQueue,
    ::testing::Values(BinCase{"driverless, bin 1", everywhere, 1, false},
                      BinCase{"driverless, bin 2", everywhere, 2, true},
                      BinCase{"automatic and manual only, bin 1", plain, 1, false},
                      BinCase{"automatic and manual only, bin 2", plain, 2, true},
                      BinCase{"automatic and manual only, bin 8", plain, 8, true}),
    [](const ::testing::TestParamInfo<BinCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace folivex::qt
