// Talking to the printing system through libcups.
//
// Every function holds its conversation with the printing system on a thread of its own. libcups
// keeps the server, the user, the home folder (and with it ~/.cups/lpoptions), the default
// connection and the last error per thread, and reads them when a thread first needs them: a
// fresh thread therefore sees CUPS_SERVER, client.conf and lpoptions as they are at that moment,
// as a print command started then would, and a conversation never disturbs, nor depends on, what
// the host's own threads do with libcups.
//
// `server` is "host", "host:port" or the path of a local socket; empty means the server the
// user's CUPS configuration names (CUPS_SERVER, then client.conf, then the local scheduler).
// Each conversation connects to it with httpConnect2, names it as the thread's server too
// (cupsCopyDestInfo takes a connection to another server than the thread's for a connection to
// the printer itself), and bounds every wait, so an unreachable server costs a refused connection
// or a timeout, never a hang.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folivex/qt/cups_job_options.h"

namespace folivex::qt::cups {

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

// The destinations the printing system offers (instances as "queue/instance"), in its order;
// empty when it cannot be reached.
std::vector<std::string> queueNames(const std::string& server);

// The system default destination (the user's lpoptions default first), empty when there is none
// or the system cannot be reached (the printing system's message then goes to *message when
// given).
std::string defaultQueue(const std::string& server, std::string* message = nullptr);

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
};

// How the calling thread waits for a submission's thread. Without one it simply blocks. With
// one, it is called with a test of the submission's end and must return once that test is true;
// the submission's thread wakes the calling thread's Qt event dispatcher when it ends.
using WaitFor = std::function<void(const std::function<bool()>& ended)>;

// Hands a PDF, read from `document` (an open descriptor, from its position to its end) to the
// destination: cupsCreateDestJob with the options (job-name is the job's title, and the
// destination's defaults, lpoptions among them, fill in what the job does not set),
// cupsStartDestDocument as application/pdf, cupsWriteRequestData streaming the document,
// cupsFinishDestDocument; a job whose document does not arrive is cancelled. Then it follows the
// job's state for a few seconds, so that a job the printer accepts and then aborts, cancels,
// holds or stops is a failure too; a job pending, processing or completed then is fine.
Submission submit(const Destination& destination, int document,
                  const std::vector<JobOption>& options, const WaitFor& wait = {});

}  // namespace folivex::qt::cups
