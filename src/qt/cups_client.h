// Talking to the printing system through the CUPS client programs (lpstat, lp).
//
// The clients are what every CUPS installation has, they read the user's CUPS configuration
// (CUPS_SERVER, client.conf, lpoptions) as any print command does, and they say why something
// failed in the printing system's own words. Each call runs one program and waits for it for a
// bounded time, so an unreachable server costs a refused connection or that wait, never a hang.
//
// `server` is "host:port" or the path of a local socket; empty means the system's own server.
#pragma once

#include <string>
#include <vector>

#include "folivex/qt/cups_job_options.h"

namespace folivex::qt::cups {

struct QueueLookup {
  bool found = false;
  std::string queue;    // the queue's name, the system default resolved
  std::string message;  // when not found: why, in the printing system's words
};

// Looks a queue up; an empty name asks for the system default.
QueueLookup lookUpQueue(const std::string& server, const std::string& name);

// The queues the printing system offers, in its order; empty when it cannot be reached.
std::vector<std::string> queueNames(const std::string& server);

// The system default queue, empty when there is none or the system cannot be reached (the
// printing system's message then goes to *message when given).
std::string defaultQueue(const std::string& server, std::string* message = nullptr);

struct Submission {
  bool sent = false;
  std::string jobId;    // "queue-42" when the printing system told it
  std::string message;  // when not sent: the printing system's message
};

// Hands a document to a queue with the job options; job-name becomes the job's title.
Submission submit(const std::string& server, const std::string& queue, const std::string& file,
                  const std::vector<JobOption>& options);

}  // namespace folivex::qt::cups
