#include "cups_client.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

namespace folivex::qt::cups {

class Destination {
 public:
  Destination(std::string server, const cups_dest_t& found) : server_(std::move(server)) {
    cupsCopyDest(const_cast<cups_dest_t*>(&found), 0, &dest_);
  }
  ~Destination() {
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  const std::string& server() const { return server_; }
  // libcups takes destinations by non-const pointer but does not change them in the calls made
  // here (the options are read, the URI looked up).
  cups_dest_t* dest() const { return dest_; }
  bool valid() const { return dest_ != nullptr; }

 private:
  std::string server_;
  cups_dest_t* dest_ = nullptr;
};

namespace {

// A lookup is a question the server answers at once; a submission waits for the server while it
// reads a whole document.
constexpr int kConnectMs = 10000;
constexpr double kLookupTimeoutSeconds = 10.0;
constexpr double kSubmitTimeoutSeconds = 60.0;
// How long a submitted job's state is followed, and how often it is asked.
constexpr std::chrono::milliseconds kJobStateWatch{3000};
constexpr std::chrono::milliseconds kJobStatePoll{50};

// What lpstat said when it could not reach the scheduler; the same words for the same case.
constexpr const char* kNotRunning = "scheduler is not running";
constexpr const char* kNoDefault = "no system default destination";

// Runs work on a thread of its own and returns its result (see the header: libcups's per-thread
// state is fresh there). Without a wait the caller blocks; with one, the caller's wait runs
// until the thread has ended and the thread wakes the caller's event dispatcher when it does.
template <class Work>
auto onItsOwnThread(Work&& work, const WaitFor& wait = {}) -> decltype(work()) {
  using Result = decltype(work());
  std::optional<Result> result;
  std::exception_ptr failure;
  std::atomic<bool> ended{false};
  QAbstractEventDispatcher* dispatcher = wait ? QAbstractEventDispatcher::instance() : nullptr;
  std::thread thread([&] {
    try {
      result.emplace(work());
    } catch (...) {
      failure = std::current_exception();
    }
    ended.store(true, std::memory_order_release);
    if (dispatcher != nullptr) dispatcher->wakeUp();
  });
  if (wait) wait([&] { return ended.load(std::memory_order_acquire); });
  thread.join();
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

// The connection of one conversation, on the conversation's thread.
class Connection {
 public:
  Connection(const std::string& server, double timeoutSeconds) {
    // The thread's server is the one asked for: cupsCopyDestInfo takes a connection to any other
    // server for a connection to the printer itself. Empty keeps the user's configuration, read
    // afresh by this new thread.
    if (!server.empty()) cupsSetServer(server.c_str());
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kConnectMs, nullptr);
    if (http_ != nullptr) httpSetTimeout(http_, timeoutSeconds, nullptr, nullptr);
  }
  ~Connection() {
    if (http_ != nullptr) httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return http_; }
  explicit operator bool() const { return http_ != nullptr; }

 private:
  http_t* http_ = nullptr;
};

// The destinations of one cupsGetDests2, freed with it.
class DestList {
 public:
  explicit DestList(http_t* http) { count_ = cupsGetDests2(http, &dests_); }
  ~DestList() { cupsFreeDests(count_, dests_); }
  DestList(const DestList&) = delete;
  DestList& operator=(const DestList&) = delete;

  int count() const { return count_; }
  cups_dest_t* dests() const { return dests_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  // The default (the user's lpoptions default first), or null.
  cups_dest_t* defaultDest() const { return cupsGetDest(nullptr, nullptr, count_, dests_); }
  // "queue" or "queue/instance"; null when the list has no such destination.
  cups_dest_t* find(const std::string& name) const {
    const std::size_t slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : name.substr(slash + 1);
    return cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), count_,
                       dests_);
  }

 private:
  int count_ = 0;
  cups_dest_t* dests_ = nullptr;
};

class DestInfo {
 public:
  DestInfo(http_t* http, cups_dest_t* dest) : info_(cupsCopyDestInfo(http, dest)) {}
  ~DestInfo() {
    if (info_ != nullptr) cupsFreeDestInfo(info_);
  }
  DestInfo(const DestInfo&) = delete;
  DestInfo& operator=(const DestInfo&) = delete;
  cups_dinfo_t* get() const { return info_; }

 private:
  cups_dinfo_t* info_;
};

std::string nameOf(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr && *dest.instance != '\0') name += std::string("/") + dest.instance;
  return name;
}

std::string lastError() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? std::string(text) : std::string("Printer error");
}

// True when the request that just ended failed (libcups's statuses below 0x0400 are successes
// and redirections).
bool lastRequestFailed() {
  return cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST;
}

// The destination found on a connection; lookup.found says whether it was.
QueueLookup find(const Connection& connection, const std::string& server, const std::string& name) {
  QueueLookup lookup;
  if (!connection) {
    lookup.message = kNotRunning;
    return lookup;
  }
  const DestList list(connection.http());
  const cups_dest_t* dest = name.empty() ? list.defaultDest() : list.find(name);
  if (dest == nullptr) {
    // An empty list is "not found" to libcups ("No destinations added."); any other failure is
    // the server's answer to the question itself.
    if (list.count() == 0 && lastRequestFailed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
      lookup.message = lastError();
    } else {
      lookup.message =
          name.empty() ? std::string(kNoDefault) : "Invalid destination name \"" + name + "\"";
    }
    return lookup;
  }
  auto destination = std::make_shared<Destination>(server, *dest);
  if (!destination->valid()) {
    lookup.message = "Printer error";
    return lookup;
  }
  lookup.found = true;
  lookup.queue = nameOf(*dest);
  lookup.destination = std::move(destination);
  return lookup;
}

// An IPP value as option text.
std::string valueText(ipp_attribute_t* attribute, int index) {
  switch (ippGetValueTag(attribute)) {
    case IPP_TAG_INTEGER:
    case IPP_TAG_ENUM:
      return std::to_string(ippGetInteger(attribute, index));
    case IPP_TAG_KEYWORD:
    case IPP_TAG_NAME:
    case IPP_TAG_TEXT:
    case IPP_TAG_URI:
    case IPP_TAG_MIMETYPE: {
      const char* text = ippGetString(attribute, index, nullptr);
      return text != nullptr ? text : "";
    }
    default:
      return {};
  }
}

// What the page setup asks of a destination outside a job.
Capabilities capabilitiesOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  Capabilities capabilities;
  if (info == nullptr) return capabilities;
  if (cupsFindDestSupported(http, dest, info, CUPS_PRINT_COLOR_MODE) != nullptr) {
    capabilities.colour =
        cupsCheckDestSupported(http, dest, info, CUPS_PRINT_COLOR_MODE, "color") != 0;
  }
  return capabilities;
}

// A media name as people read it: "A4 (iso_a4_210x297mm)" where the size has a common name.
std::string mediaTitle(const std::string& name) {
  const pwg_media_t* media = pwgMediaForPWG(name.c_str());
  if (media != nullptr && media->ppd != nullptr) return std::string(media->ppd) + " (" + name + ")";
  return name;
}

// The job's options, checked one by one against a destination's capabilities.
class JobCheck {
 public:
  JobCheck(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, std::string queue)
      : http_(http), dest_(dest), info_(info), queue_(std::move(queue)) {}

  void check(const JobSettings& job, CheckedJob& out) {
    for (const JobOption& option : cupsJobOptions(job)) {
      const auto& [name, value] = option;
      if (name == "media") {
        checkMedia(job, value, out);
      } else if (name == "InputSlot") {
        checkBin(job.paperBin, value, out);
      } else if (name == "copies") {
        checkCopies(value, out);
      } else if (name == "job-name") {
        out.options.push_back(option);
      } else {
        checkKeyword(name, value, out);
      }
    }
    for (const JobOption& option : out.options) {
      if (option.first == CUPS_PRINT_COLOR_MODE &&
          (option.second == "monochrome" || option.second == "process-monochrome" ||
           option.second == "bi-level")) {
        out.monochrome = true;
      }
    }
  }

 private:
  // True when the printer names its supported values of the option at all.
  bool names(const char* option) const {
    return info_ != nullptr && cupsFindDestSupported(http_, dest_, info_, option) != nullptr;
  }
  bool supports(const char* option, const std::string& value) const {
    return cupsCheckDestSupported(http_, dest_, info_, option, value.c_str()) != 0;
  }
  // The printer's default of an option when it supports it, else the first value it supports.
  std::string fallback(const char* option) const {
    if (ipp_attribute_t* d = cupsFindDestDefault(http_, dest_, info_, option)) {
      const std::string value = valueText(d, 0);
      if (!value.empty() && supports(option, value)) return value;
    }
    if (ipp_attribute_t* s = cupsFindDestSupported(http_, dest_, info_, option)) {
      if (ippGetCount(s) > 0) return valueText(s, 0);
    }
    return {};
  }
  void warn(CheckedJob& out, std::string option, std::string asked, std::string sent,
            std::string message) {
    out.warnings.push_back(
        {std::move(option), std::move(asked), std::move(sent), std::move(message)});
  }

  void checkMedia(const JobSettings& job, const std::string& asked, CheckedJob& out) {
    if (!names(CUPS_MEDIA) || supports(CUPS_MEDIA, asked)) {
      out.options.emplace_back(CUPS_MEDIA, asked);
      return;
    }
    // The same sheet as a size of the printer's own range is the sheet asked for.
    const std::string custom = cupsCustomMediaName(job.paperSize, job.widthTwips, job.heightTwips);
    if (custom != asked && supports(CUPS_MEDIA, custom)) {
      out.options.emplace_back(CUPS_MEDIA, custom);
      return;
    }
    // The nearest of the sizes the printer lists, in hundredths of millimetres, short edge first.
    const double toHmm = 2540.0 / 1440.0;
    const double shorter = std::min(job.widthTwips, job.heightTwips) * toHmm;
    const double longer = std::max(job.widthTwips, job.heightTwips) * toHmm;
    std::string nearest;
    double best = std::numeric_limits<double>::infinity();
    const int count = cupsGetDestMediaCount(http_, dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
      cups_size_t size{};
      if (!cupsGetDestMediaByIndex(http_, dest_, info_, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        continue;
      const double distance = std::abs(std::min(size.width, size.length) - shorter) +
                              std::abs(std::max(size.width, size.length) - longer);
      if (distance < best) {
        best = distance;
        nearest = size.media;
      }
    }
    if (nearest.empty()) {
      out.options.emplace_back(CUPS_MEDIA, asked);
      return;
    }
    out.options.emplace_back(CUPS_MEDIA, nearest);
    warn(out, CUPS_MEDIA, asked, nearest,
         "The printer " + queue_ + " has no " + mediaTitle(asked) +
             " paper: the job is printed on " + mediaTitle(nearest) + ", the nearest size it has.");
  }

  void checkBin(std::int16_t bin, const std::string& slot, CheckedJob& out) {
    // CUPS offers a PPD's InputSlot choices as media sources; a source it names is the bin.
    const std::string source = cupsMediaSource(bin);
    if (!names(CUPS_MEDIA_SOURCE) || supports(CUPS_MEDIA_SOURCE, source)) {
      out.options.emplace_back("InputSlot", slot);
      return;
    }
    // No paper source is sent: the printer feeds the job from its default source (or the one
    // the user's lpoptions name).
    warn(out, "InputSlot", slot, {},
         "The printer " + queue_ + " has no paper source " + slot + " (bin " + std::to_string(bin) +
             "): the job is fed from the printer's default source.");
  }

  void checkCopies(const std::string& asked, CheckedJob& out) {
    ipp_attribute_t* range = cupsFindDestSupported(http_, dest_, info_, CUPS_COPIES);
    if (range == nullptr || supports(CUPS_COPIES, asked) ||
        ippGetValueTag(range) != IPP_TAG_RANGE) {
      out.options.emplace_back(CUPS_COPIES, asked);
      return;
    }
    int upper = 0;
    const int lower = ippGetRange(range, 0, &upper);
    const int wanted = std::atoi(asked.c_str());
    const std::string sent = std::to_string(std::clamp(wanted, lower, std::max(lower, upper)));
    out.options.emplace_back(CUPS_COPIES, sent);
    warn(out, CUPS_COPIES, asked, sent,
         "The printer " + queue_ + " does not print " + asked + " copies: the job is sent for " +
             sent + ", the nearest number it takes.");
  }

  void checkKeyword(const std::string& option, const std::string& asked, CheckedJob& out) {
    if (!names(option.c_str()) || supports(option.c_str(), asked)) {
      out.options.emplace_back(option, asked);
      return;
    }
    const std::string sent = fallback(option.c_str());
    if (!sent.empty()) out.options.emplace_back(option, sent);
    warn(out, option, asked, sent,
         "The printer " + queue_ + " does not support " + option + " " + asked +
             (sent.empty() ? ": the option is left to the printer."
                           : ": the job is sent with its default, " + sent + "."));
  }

  http_t* http_;
  cups_dest_t* dest_;
  cups_dinfo_t* info_;
  std::string queue_;
};

// The options a job is created with: its own, then the destination's defaults (the user's
// lpoptions among them) for every option the job does not set itself, as lp adds them. What
// the list describes of the printer itself is no job option.
int jobOptions(const std::vector<JobOption>& own, const cups_dest_t& dest,
               cups_option_t** options) {
  int count = 0;
  for (const auto& [name, value] : own) {
    if (name != "job-name") count = cupsAddOption(name.c_str(), value.c_str(), count, options);
  }
  for (int i = 0; i < dest.num_options; ++i) {
    const std::string name = dest.options[i].name;
    if (name.rfind("printer-", 0) == 0 || name.rfind("marker-", 0) == 0 || name == "device-uri" ||
        name == "auth-info-required") {
      continue;
    }
    if (cupsGetOption(name.c_str(), count, *options) == nullptr)
      count = cupsAddOption(name.c_str(), dest.options[i].value, count, options);
  }
  return count;
}

struct JobState {
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string why;  // the printer's or the job's message, else the job's state reasons
};

std::optional<JobState> jobState(http_t* http, const std::string& printerUri, int jobId) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  static const char* const kWanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                        "job-printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  ipp_t* response = cupsDoRequest(http, request, "/jobs/");
  if (response == nullptr) return std::nullopt;
  std::optional<JobState> result;
  if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    result.emplace();
    result->state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    for (const char* name : {"job-printer-state-message", "job-state-message"}) {
      ipp_attribute_t* text = ippFindAttribute(response, name, IPP_TAG_TEXT);
      const char* value = text != nullptr ? ippGetString(text, 0, nullptr) : nullptr;
      if (value != nullptr && *value != '\0') {
        result->why = value;
        break;
      }
    }
    if (result->why.empty()) {
      if (ipp_attribute_t* reasons =
              ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i) {
          if (!result->why.empty()) result->why += ", ";
          result->why += ippGetString(reasons, i, nullptr);
        }
      }
    }
  }
  ippDelete(response);
  return result;
}

// Follows a job for a short time; the failure's message when it ends badly, else empty.
std::string followJob(http_t* http, const cups_dest_t& dest, int jobId, const std::string& id) {
  const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
  std::string printerUri = uri != nullptr ? uri : "";
  if (printerUri.empty()) {
    char assembled[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", dest.name);
    printerUri = assembled;
  }
  const auto until = std::chrono::steady_clock::now() + kJobStateWatch;
  for (;;) {
    const std::optional<JobState> state = jobState(http, printerUri, jobId);
    // A state that cannot be asked for leaves the job as accepted.
    if (!state) return {};
    const std::string because = state->why.empty() ? std::string() : ": " + state->why;
    switch (state->state) {
      case IPP_JSTATE_COMPLETED:
        return {};
      case IPP_JSTATE_ABORTED:
        return "The printing system aborted the job " + id + because;
      case IPP_JSTATE_CANCELED:
        return "The printing system canceled the job " + id + because;
      case IPP_JSTATE_HELD:
        return "The printing system is holding the job " + id + because;
      case IPP_JSTATE_STOPPED:
        return "The printing system stopped the job " + id + because;
      default:
        break;  // pending or processing: fine unless it goes wrong soon
    }
    if (std::chrono::steady_clock::now() >= until) return {};
    std::this_thread::sleep_for(kJobStatePoll);
  }
}

// Reads a document into the request it is sent with, in pieces; false when the connection
// refused a piece (libcups then knows why) or the document could not be read (*readError then).
bool streamDocument(http_t* http, int fd, int* readError) {
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *readError = errno;
      ok = false;
      break;
    }
    if (cupsWriteRequestData(http, buffer.data(), static_cast<std::size_t>(n)) !=
        HTTP_STATUS_CONTINUE) {
      ok = false;
      break;
    }
  }
  return ok;
}

}  // namespace

QueueLookup lookUpQueue(const std::string& server, const std::string& name) {
  return onItsOwnThread([&] {
    const Connection connection(server, kLookupTimeoutSeconds);
    QueueLookup lookup = find(connection, server, name);
    if (lookup.found) {
      cups_dest_t* dest = lookup.destination->dest();
      const DestInfo info(connection.http(), dest);
      lookup.capabilities = capabilitiesOf(connection.http(), dest, info.get());
    }
    return lookup;
  });
}

std::vector<std::string> queueNames(const std::string& server) {
  return onItsOwnThread([&] {
    std::vector<std::string> names;
    const Connection connection(server, kLookupTimeoutSeconds);
    if (!connection) return names;
    const DestList list(connection.http());
    for (int i = 0; i < list.count(); ++i) names.push_back(nameOf(*list.at(i)));
    return names;
  });
}

std::string defaultQueue(const std::string& server, std::string* message) {
  const QueueLookup lookup = onItsOwnThread([&] {
    const Connection connection(server, kLookupTimeoutSeconds);
    return find(connection, server, {});
  });
  if (!lookup.found && message != nullptr) *message = lookup.message;
  return lookup.queue;
}

CheckedJob checkJob(const std::string& server, const std::string& name, const JobSettings& job) {
  return onItsOwnThread([&] {
    CheckedJob checked;
    const Connection connection(server, kLookupTimeoutSeconds);
    checked.lookup = find(connection, server, name);
    if (!checked.lookup.found) return checked;
    cups_dest_t* dest = checked.lookup.destination->dest();
    const DestInfo info(connection.http(), dest);
    checked.lookup.capabilities = capabilitiesOf(connection.http(), dest, info.get());
    if (info.get() == nullptr) {
      // A printer that does not describe itself gets the job as asked.
      checked.options = cupsJobOptions(job);
      for (const JobOption& o : checked.options) {
        if (o.first == CUPS_PRINT_COLOR_MODE && o.second == "monochrome") checked.monochrome = true;
      }
      return checked;
    }
    JobCheck(connection.http(), dest, info.get(), checked.lookup.queue).check(job, checked);
    return checked;
  });
}

Submission submit(const Destination& destination, int document,
                  const std::vector<JobOption>& options, const WaitFor& wait) {
  return onItsOwnThread(
      [&] {
        Submission result;
        const Connection connection(destination.server(), kSubmitTimeoutSeconds);
        if (!connection) {
          result.message = kNotRunning;
          return result;
        }
        http_t* http = connection.http();
        cups_dest_t* dest = destination.dest();
        const DestInfo info(http, dest);
        if (info.get() == nullptr) {
          result.message = lastError();
          return result;
        }
        std::string title = "Folivex document";
        for (const auto& [name, value] : options) {
          if (name == "job-name") title = value;
        }
        cups_option_t* jobOptionList = nullptr;
        const int count = jobOptions(options, *dest, &jobOptionList);
        int jobId = 0;
        const ipp_status_t created =
            cupsCreateDestJob(http, dest, info.get(), &jobId, title.c_str(), count, jobOptionList);
        cupsFreeOptions(count, jobOptionList);
        if (created > IPP_STATUS_OK_CONFLICTING || jobId <= 0) {
          result.message = lastError();
          return result;
        }
        const std::string id = std::string(dest->name) + "-" + std::to_string(jobId);
        int readError = 0;
        bool sent = cupsStartDestDocument(http, dest, info.get(), jobId, title.c_str(),
                                          CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
        sent = sent && streamDocument(http, document, &readError);
        // The document ends in any case: the server's answer says whether it took it.
        const ipp_status_t finished = cupsFinishDestDocument(http, dest, info.get());
        if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
          result.message = readError != 0 ? std::string(
                                                "The print job's document could not be "
                                                "read: ") +
                                                std::strerror(readError)
                                          : lastError();
          // A job left without its document would wait for it forever.
          cupsCancelDestJob(http, dest, jobId);
          return result;
        }
        const std::string failure = followJob(http, *dest, jobId, id);
        if (!failure.empty()) {
          result.message = failure;
          return result;
        }
        result.sent = true;
        result.jobId = id;
        return result;
      },
      wait);
}

}  // namespace folivex::qt::cups
