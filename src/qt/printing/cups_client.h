// Talking to the printing system through libcups.
//
// Every conversation (a look-up, the printer's capabilities, a job) is held on a thread of its
// own. libcups keeps the server, the user, the home folder (and with it ~/.cups/lpoptions), the
// default connection and the last error per thread, and reads them when a thread first needs
// them: a fresh thread therefore sees CUPS_SERVER, client.conf and lpoptions as they are at that
// moment, as a print command started then would, and a conversation never disturbs, nor depends
// on, what the host's own threads do with libcups.
//
// `server` is "host", "host:port" or the path of a local socket; empty means the server the
// user's CUPS configuration names (CUPS_SERVER, then client.conf, then the local scheduler).
// Each conversation connects to it with httpConnect2 and names it as the thread's server too
// (cupsCopyDestInfo takes a connection to another server than the thread's for a connection to
// the printer itself).
//
// Every conversation has an overall deadline (deadline(), 5 seconds unless set otherwise): a
// server that does not answer, or answers a byte at a time, costs the caller that long at most.
// The caller then goes on with the answer "the printing system did not answer" and the
// conversation's thread gives up by itself (every wait of libcups on its connection asks
// whether the deadline has passed). A job's deadline grows with its document (a server must take
// a mebibyte of it per deadline) and covers the moment its state is followed too. On the GUI
// thread, a caller that has waited a moment goes on with the application's events (all but the
// user's input; objects given to deleteLater meanwhile are deleted after the wait), so windows
// paint while the printing system is slow.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folivex/qt/cups_job_options.h"

namespace folivex::qt::cups {

// The overall deadline of each conversation with the printing system.
constexpr std::chrono::milliseconds kDefaultDeadline{5000};
std::chrono::milliseconds deadline();
// A deadline of at least a millisecond; for every conversation started from now on.
void setDeadline(std::chrono::milliseconds deadline);
// What a conversation that missed its deadline answers, naming the server.
std::string notAnswering(const std::string& server);

// A destination (a queue, or an instance of one: "queue/instance") as the printing system listed
// it, lpoptions defaults included, with the server it was found on. Immutable once found; a
// conversation on another thread may use it.
class Destination;

// What the page setup answers from the printer outside a job.
struct Capabilities {
  // False only when the printer names its colour modes and colour is not among them.
  bool colour = true;
};

struct QueueLookup {
  bool found = false;
  std::string queue;    // the destination's name, the system default resolved
  std::string message;  // when not found: why, in the printing system's words
  std::shared_ptr<const Destination> destination;
  Capabilities capabilities;
};

// Looks a destination up; an empty name asks for the system default. "queue/instance" names an
// instance that lpoptions defines.
QueueLookup lookUpQueue(const std::string& server, const std::string& name);

// A look-up started and not waited for yet: the answer is fetched with finishLookUp (at once
// when it has arrived, else waiting for the rest of its deadline). It may be finished more than
// once; each gives the same answer.
class LookupInFlight;
std::shared_ptr<LookupInFlight> startLookUp(const std::string& server, const std::string& name);
QueueLookup finishLookUp(LookupInFlight& lookup);

// The destinations the printing system offers (instances as "queue/instance"), in its order;
// empty when it cannot be reached.
std::vector<std::string> queueNames(const std::string& server);

// The system default destination (the user's lpoptions default first), empty when there is none
// or the system cannot be reached (the printing system's message then goes to *message when
// given).
std::string defaultQueue(const std::string& server, std::string* message = nullptr);

// The destinations and the system default of one server, asked in one conversation (one
// deadline for both).
struct QueuesAndDefault {
  std::vector<std::string> queues;
  std::string defaultQueue;
};
QueuesAndDefault queuesAndDefault(const std::string& server);

// A job's options checked against what the destination supports.
struct CheckedJob {
  QueueLookup lookup;                // the destination, found again for the job
  std::vector<JobOption> options;    // what the job is sent with
  std::vector<JobWarning> warnings;  // every option sent otherwise than asked
  bool monochrome = false;           // the job is sent in a monochrome mode
};

// Looks the destination up and checks each option the job asks for with cupsCheckDestSupported:
// a media size the printer does not have falls back to the nearest one it has (a registered size
// it does not list but whose sheet lies within its custom sizes is sent as a custom size of the
// same sheet, which is no change); any other option it does not support is sent as its default
// (copies as the nearest number it takes). An option whose supported values the printer does
// not name is sent as asked.
CheckedJob checkJob(const std::string& server, const std::string& name, const JobSettings& job);

struct Submission {
  bool sent = false;
  std::string jobId;    // "queue-42"
  std::string message;  // when not sent, or failed after it was accepted: in CUPS's own words
  // The server missed the deadline (message says so): nothing is known of the queue.
  bool notAnswering = false;
  // Sent, but still held back when its state was last asked: pending or processing on a
  // stopped queue, or while the printer cannot be reached. heldBack says why, in CUPS's words.
  bool held = false;
  std::string heldState;  // "pending", "processing"
  std::string heldBack;
};

// How the calling thread waits for a submission: with the GUI thread's events going on (when it
// is the GUI thread) or simply blocked.
enum class WaitFor { Blocking, KeepEventsGoing };

// Hands a PDF, read from `document` (an open descriptor, from its position to its end) to the
// destination: cupsCreateDestJob with the options (job-name is the job's title, and the
// destination's defaults, lpoptions among them, fill in what the job does not set),
// cupsStartDestDocument as application/pdf, cupsWriteRequestData streaming the document,
// cupsFinishDestDocument; a job whose document does not arrive is cancelled. Then it follows the
// job's state for a few seconds, so that a job the printer accepts and then aborts, cancels,
// holds or stops is a failure too; a job pending, processing or completed then is sent, and one
// still pending or processing on a stopped queue, or while CUPS says its printer cannot be
// reached, is sent and held back (see Submission::held).
Submission submit(std::shared_ptr<const Destination> destination, int document,
                  const std::vector<JobOption>& options, WaitFor wait = WaitFor::Blocking);

}  // namespace folivex::qt::cups
