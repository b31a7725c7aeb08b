#include "qt/printing/cups_client.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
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

// How long a libcups wait on a connection lasts before it asks whether the conversation's
// deadline has passed.
constexpr double kWaitSliceSeconds = 0.2;
// How long a submitted job's state is followed at most, and how often it is asked.
// The ipp backend tells that its printer cannot be reached a few seconds after it began trying.
constexpr std::chrono::milliseconds kJobStateWatch{6000};
constexpr std::chrono::milliseconds kJobStatePoll{100};
// What CUPS's network backends say while their printer cannot be reached and they try again.
constexpr const char* kUnreachable = "The printer may not exist or is unavailable at this time";
// A job's document must reach the server at this many bytes per deadline at least.
constexpr double kBytesPerDeadline = 1024.0 * 1024.0;
// How long a caller on the GUI thread waits quietly before the application's events go on: a
// server that answers answers within it, and nothing else runs in the middle of the caller's
// work.
constexpr std::chrono::milliseconds kQuietWait{100};

// What lpstat said when it could not reach the scheduler; the same words for the same case.
constexpr const char* kNotRunning = "scheduler is not running";
constexpr const char* kNoDefault = "no system default destination";

std::atomic<std::int64_t> deadlineMs{kDefaultDeadline.count()};

using Clock = std::chrono::steady_clock;

// What a conversation's caller and its thread share; it lives as long as either needs it.
struct Talk {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  bool abandoned = false;  // the caller has gone on without the answer
  bool gaveUp = false;     // a wait on a connection ended at the deadline
  Clock::time_point until;
  // The caller's, while it waits with the events going on: woken when the talk ends.
  QAbstractEventDispatcher* dispatcher = nullptr;
};

// The talk of the conversation on this thread, for the connections it opens.
thread_local Talk* currentTalk = nullptr;

// The conversations' threads still running, and whether the program is ending: a thread left
// behind at a deadline must not be inside libcups while the program's own state is torn down.
std::atomic<int> runningTalks{0};
std::atomic<bool> programEnding{false};

// At a normal end of the program every conversation still running gives up its waits, and the
// end waits a moment for their threads to leave libcups.
struct TalksAtTheEnd {
  ~TalksAtTheEnd() {
    programEnding = true;
    for (int i = 0; i < 300 && runningTalks.load() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
};
void WatchTheEnd() {
  static TalksAtTheEnd watch;
}

// libcups asks this after each slice of waiting on a connection: 1 goes on waiting.
int goOnWaiting(http_t*, void* data) {
  Talk& talk = *static_cast<Talk*>(data);
  const std::lock_guard<std::mutex> lock(talk.mutex);
  if (!talk.abandoned && !programEnding && Clock::now() < talk.until) return 1;
  talk.gaveUp = true;
  return 0;
}

// Keeps the objects given to deleteLater while it is installed on the application, and hands
// them back to deleteLater when it goes: while a caller waits inside the GUI thread's event
// processing, nothing it (or the control that called it) depends on may be deleted under it,
// and a window closed with Qt::WA_DeleteOnClose meanwhile goes right after.
class DeferredDeletions : public QObject {
 public:
  DeferredDeletions() { QCoreApplication::instance()->installEventFilter(this); }
  ~DeferredDeletions() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QObject>& object : held_) {
      if (object) QCoreApplication::postEvent(object, new QDeferredDeleteEvent());
    }
  }
  DeferredDeletions(const DeferredDeletions&) = delete;
  DeferredDeletions& operator=(const DeferredDeletions&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete) return false;
    held_.emplace_back(watched);
    return true;
  }

 private:
  std::vector<QPointer<QObject>> held_;
};

bool onTheGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread() &&
         QAbstractEventDispatcher::instance() != nullptr;
}

// A conversation held on a thread of its own (see the header: libcups's per-thread state is
// fresh there). The work owns what it uses: when the caller goes on at the deadline, the thread
// finishes (or gives up) on its own.
template <class Result>
class Conversation {
 public:
  Conversation(std::function<Result()> work, Clock::duration allowed)
      : state_(std::make_shared<State>()) {
    state_->talk.until = Clock::now() + allowed;
    WatchTheEnd();
    ++runningTalks;
    std::thread([state = state_, work = std::move(work)]() mutable {
      currentTalk = &state->talk;
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(work());
      } catch (...) {
        failure = std::current_exception();
      }
      currentTalk = nullptr;
      const std::lock_guard<std::mutex> lock(state->talk.mutex);
      state->result = std::move(result);
      state->failure = failure;
      state->talk.ended = true;
      state->talk.changed.notify_all();
      if (state->talk.dispatcher != nullptr && !state->talk.abandoned)
        state->talk.dispatcher->wakeUp();
      --runningTalks;
    }).detach();
  }

  // The answer, or nothing when the deadline passed first. keepEventsGoing: on the GUI thread
  // the application's events go on (after the quiet moment when quietFirst).
  std::optional<Result> await(bool keepEventsGoing, bool quietFirst) {
    Talk& talk = state_->talk;
    {
      std::unique_lock<std::mutex> lock(talk.mutex);
      const bool withEvents = keepEventsGoing && onTheGuiThread();
      const Clock::time_point quietUntil =
          withEvents ? (quietFirst ? std::min(talk.until, Clock::now() + kQuietWait) : Clock::now())
                     : talk.until;
      talk.changed.wait_until(lock, quietUntil, [&] { return talk.ended; });
      if (!talk.ended && withEvents && Clock::now() < talk.until) {
        // Woken by the conversation's end only while it waits here, where its dispatcher lives.
        talk.dispatcher = QAbstractEventDispatcher::instance();
        lock.unlock();
        waitWithTheWindowsPainting(talk);
        lock.lock();
        talk.dispatcher = nullptr;
      }
      // An answer made of a wait given up at the deadline is no answer either.
      if (!talk.ended || talk.gaveUp) {
        talk.abandoned = true;
        return std::nullopt;
      }
    }
    if (state_->failure) std::rethrow_exception(state_->failure);
    return state_->result;
  }

 private:
  struct State {
    Talk talk;
    std::optional<Result> result;
    std::exception_ptr failure;
  };

  // Waits on the GUI thread with its events going on, except the user's input: windows paint
  // and timers fire, and no click or key reaches the control (they are delivered once the wait
  // is over). No busy wait: the conversation's thread wakes the event dispatcher when it ends,
  // and a timer does at the deadline.
  static void waitWithTheWindowsPainting(Talk& talk) {
    const DeferredDeletions deletions;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (;;) {
      Clock::duration left;
      {
        const std::lock_guard<std::mutex> lock(talk.mutex);
        if (talk.ended) return;
        left = talk.until - Clock::now();
      }
      if (left <= Clock::duration::zero()) return;
      // A timer may fire a little early: it is started again for what is left.
      if (!deadline.isActive()) {
        deadline.start(
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()) + 1);
      }
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                      QEventLoop::WaitForMoreEvents);
    }
  }

  std::shared_ptr<State> state_;
};

Clock::duration currentDeadline() {
  return std::chrono::milliseconds(deadlineMs.load());
}

// The connection of one conversation, on the conversation's thread.
class Connection {
 public:
  explicit Connection(const std::string& server) {
    // The thread's server is the one asked for: cupsCopyDestInfo takes a connection to any other
    // server for a connection to the printer itself. Empty keeps the user's configuration, read
    // afresh by this new thread.
    if (!server.empty()) cupsSetServer(server.c_str());
    Talk* talk = currentTalk;
    int connectMs = static_cast<int>(deadlineMs.load());
    if (talk != nullptr) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(talk->until - Clock::now());
      connectMs = static_cast<int>(std::clamp<std::int64_t>(left.count(), 1, INT32_MAX));
    }
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         connectMs, nullptr);
    // Every wait on the connection asks the talk whether to go on.
    if (http_ != nullptr && talk != nullptr)
      httpSetTimeout(http_, kWaitSliceSeconds, goOnWaiting, talk);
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
    // the user's lpoptions name). Bin 1, every control's starting bin, is the printer's default
    // tray on a printer without an upper one (a driverless printer offers only its automatic
    // and main trays): nothing was asked that the printer lacks.
    if (bin == 1) return;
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
  std::vector<std::string> reasons;
};

std::vector<std::string> keywords(ipp_t* response, const char* name) {
  std::vector<std::string> words;
  if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_KEYWORD)) {
    for (int i = 0; i < ippGetCount(a); ++i) {
      const char* word = ippGetString(a, i, nullptr);
      if (word != nullptr && *word != '\0') words.emplace_back(word);
    }
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (word == "none") continue;
    if (!text.empty()) text += ", ";
    text += word;
  }
  return text;
}

std::string firstText(ipp_t* response, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    ipp_attribute_t* text = ippFindAttribute(response, name, IPP_TAG_TEXT);
    const char* value = text != nullptr ? ippGetString(text, 0, nullptr) : nullptr;
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// The wanted attributes of the printer, or of its job jobId where one is given, asked for as the
// user we are; nothing where the server gave no answer.
ipp_t* askAttributes(http_t* http, ipp_op_t operation, const char* resource,
                     const std::string& printerUri, std::optional<int> jobId,
                     std::span<const char* const> wanted) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
  if (jobId) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", *jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(wanted.size()), nullptr, wanted.data());
  return cupsDoRequest(http, request, resource);
}

std::optional<JobState> jobState(http_t* http, const std::string& printerUri, int jobId) {
  static const char* const kWanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                        "job-printer-state-message"};
  ipp_t* response =
      askAttributes(http, IPP_OP_GET_JOB_ATTRIBUTES, "/jobs/", printerUri, jobId, kWanted);
  if (response == nullptr) return std::nullopt;
  std::optional<JobState> result;
  if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    result.emplace();
    result->state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    result->reasons = keywords(response, "job-state-reasons");
    result->why = firstText(response, {"job-printer-state-message", "job-state-message"});
    if (result->why.empty()) result->why = joined(result->reasons);
  }
  ippDelete(response);
  return result;
}

struct PrinterState {
  ipp_pstate_t state = IPP_PSTATE_IDLE;
  std::vector<std::string> reasons;
  std::string message;
};

std::optional<PrinterState> printerState(http_t* http, const std::string& printerUri) {
  static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                        "printer-state-message"};
  ipp_t* response =
      askAttributes(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "/", printerUri, std::nullopt, kWanted);
  if (response == nullptr) return std::nullopt;
  std::optional<PrinterState> result;
  if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
    result.emplace();
    result->state = static_cast<ipp_pstate_t>(ippGetInteger(state, 0));
    result->reasons = keywords(response, "printer-state-reasons");
    result->message = firstText(response, {"printer-state-message"});
  }
  ippDelete(response);
  return result;
}

bool hasReason(const std::vector<std::string>& reasons, std::initializer_list<const char*> any) {
  for (const std::string& reason : reasons) {
    for (const char* wanted : any) {
      // "offline-report", "offline-warning" ... count as "offline".
      if (reason.rfind(wanted, 0) == 0) return true;
    }
  }
  return false;
}

// How a followed job ended the follow-up.
struct Followed {
  std::string failure;  // the job failed: why
  bool held = false;    // the job is held back: heldState and heldBack say how and why
  std::string heldState;
  std::string heldBack;
};

// Follows a job until `until`; a job that ends badly meanwhile is a failure, one still waiting
// on a stopped queue or for a printer that cannot be reached is held back.
Followed followJob(http_t* http, const cups_dest_t& dest, int jobId, const std::string& id,
                   Clock::time_point until) {
  const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
  std::string printerUri = uri != nullptr ? uri : "";
  if (printerUri.empty()) {
    char assembled[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", dest.name);
    printerUri = assembled;
  }
  Followed followed;
  for (;;) {
    const std::optional<JobState> state = jobState(http, printerUri, jobId);
    // A state that cannot be asked for leaves the job as accepted.
    if (!state) return followed;
    const std::string because = state->why.empty() ? std::string() : ": " + state->why;
    switch (state->state) {
      case IPP_JSTATE_COMPLETED:
        return followed;
      case IPP_JSTATE_ABORTED:
        followed.failure = "The printing system aborted the job " + id + because;
        return followed;
      case IPP_JSTATE_CANCELED:
        followed.failure = "The printing system canceled the job " + id + because;
        return followed;
      case IPP_JSTATE_HELD:
        followed.failure = "The printing system is holding the job " + id + because;
        return followed;
      case IPP_JSTATE_STOPPED:
        followed.failure = "The printing system stopped the job " + id + because;
        return followed;
      default:
        break;  // pending or processing: fine unless it goes wrong soon
    }
    // Still waiting: held back when its queue is stopped or its printer cannot be reached (CUPS
    // keeps the job and tries again); nothing changes that by itself.
    const std::optional<PrinterState> printer = printerState(http, printerUri);
    const bool stopped = (printer && printer->state == IPP_PSTATE_STOPPED) ||
                         hasReason(state->reasons, {"printer-stopped"});
    const bool unreachable =
        (printer && (hasReason(printer->reasons,
                               {"connecting-to-device", "offline", "timed-out", "shutdown"}) ||
                     printer->message.find(kUnreachable) != std::string::npos)) ||
        state->why.find(kUnreachable) != std::string::npos;
    if (stopped || unreachable) {
      followed.held = true;
      followed.heldState = state->state == IPP_JSTATE_PROCESSING ? "processing" : "pending";
      std::string why = printer ? printer->message : std::string();
      if (why.empty()) why = state->why;
      if (why.empty() && printer) why = joined(printer->reasons);
      followed.heldBack = why;
      return followed;
    }
    if (Clock::now() + kJobStatePoll >= until) return followed;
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

// The deadline as people read it: "5 seconds", "0.3 seconds".
std::string deadlineText() {
  const std::int64_t ms = deadlineMs.load();
  char text[32];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms / 1000));
  else
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(ms) / 1000.0);
  return std::string(text) + (ms == 1000 ? " second" : " seconds");
}

QueueLookup lookUpOn(const std::string& server, const std::string& name) {
  const Connection connection(server);
  QueueLookup lookup = find(connection, server, name);
  if (lookup.found) {
    cups_dest_t* dest = lookup.destination->dest();
    const DestInfo info(connection.http(), dest);
    lookup.capabilities = capabilitiesOf(connection.http(), dest, info.get());
  }
  return lookup;
}

QueueLookup notFound(std::string message) {
  QueueLookup lookup;
  lookup.message = std::move(message);
  return lookup;
}

}  // namespace

class LookupInFlight {
 public:
  LookupInFlight(std::string server, const std::string& name)
      : server_(server),
        talk_([server = std::move(server), name] { return lookUpOn(server, name); },
              currentDeadline()) {}
  QueueLookup finish() {
    if (!answer_) {
      std::optional<QueueLookup> answer = talk_.await(true, true);
      if (answer_) return *answer_;  // finished meanwhile from the events of the wait
      answer_ = answer ? std::move(*answer) : notFound(notAnswering(server_));
    }
    return *answer_;
  }

 private:
  std::string server_;
  Conversation<QueueLookup> talk_;
  std::optional<QueueLookup> answer_;
};

std::chrono::milliseconds deadline() {
  return std::chrono::milliseconds(deadlineMs.load());
}

void setDeadline(std::chrono::milliseconds deadline) {
  deadlineMs.store(std::max<std::int64_t>(1, deadline.count()));
}

std::string notAnswering(const std::string& server) {
  return "The printing system" + (server.empty() ? std::string() : " at " + server) +
         " did not answer within " + deadlineText();
}

std::shared_ptr<LookupInFlight> startLookUp(const std::string& server, const std::string& name) {
  return std::make_shared<LookupInFlight>(server, name);
}

QueueLookup finishLookUp(LookupInFlight& lookup) {
  return lookup.finish();
}

QueueLookup lookUpQueue(const std::string& server, const std::string& name) {
  return LookupInFlight(server, name).finish();
}

std::vector<std::string> queueNames(const std::string& server) {
  Conversation<std::vector<std::string>> talk(
      [server] {
        std::vector<std::string> names;
        const Connection connection(server);
        if (!connection) return names;
        const DestList list(connection.http());
        for (int i = 0; i < list.count(); ++i) names.push_back(nameOf(*list.at(i)));
        return names;
      },
      currentDeadline());
  return talk.await(true, true).value_or(std::vector<std::string>{});
}

QueuesAndDefault queuesAndDefault(const std::string& server) {
  Conversation<QueuesAndDefault> talk(
      [server] {
        QueuesAndDefault answer;
        const Connection connection(server);
        if (!connection) return answer;
        const DestList list(connection.http());
        for (int i = 0; i < list.count(); ++i) answer.queues.push_back(nameOf(*list.at(i)));
        if (const cups_dest_t* dest = list.defaultDest()) answer.defaultQueue = nameOf(*dest);
        return answer;
      },
      currentDeadline());
  return talk.await(true, true).value_or(QueuesAndDefault{});
}

std::string defaultQueue(const std::string& server, std::string* message) {
  Conversation<QueueLookup> talk(
      [server] {
        const Connection connection(server);
        return find(connection, server, {});
      },
      currentDeadline());
  const QueueLookup lookup = talk.await(true, true).value_or(notFound(notAnswering(server)));
  if (!lookup.found && message != nullptr) *message = lookup.message;
  return lookup.queue;
}

CheckedJob checkJob(const std::string& server, const std::string& name, const JobSettings& job) {
  Conversation<CheckedJob> talk(
      [server, name, job] {
        CheckedJob checked;
        const Connection connection(server);
        checked.lookup = find(connection, server, name);
        if (!checked.lookup.found) return checked;
        cups_dest_t* dest = checked.lookup.destination->dest();
        const DestInfo info(connection.http(), dest);
        checked.lookup.capabilities = capabilitiesOf(connection.http(), dest, info.get());
        if (info.get() == nullptr) {
          // A printer that does not describe itself gets the job as asked.
          checked.options = cupsJobOptions(job);
          for (const JobOption& o : checked.options) {
            if (o.first == CUPS_PRINT_COLOR_MODE && o.second == "monochrome")
              checked.monochrome = true;
          }
          return checked;
        }
        JobCheck(connection.http(), dest, info.get(), checked.lookup.queue).check(job, checked);
        return checked;
      },
      currentDeadline());
  std::optional<CheckedJob> checked = talk.await(true, true);
  if (checked) return std::move(*checked);
  CheckedJob missed;
  missed.lookup = notFound(notAnswering(server));
  return missed;
}

Submission submit(std::shared_ptr<const Destination> destination, int document,
                  const std::vector<JobOption>& options, WaitFor wait) {
  // The conversation reads the document through a descriptor of its own, which it closes.
  const int fd = ::fcntl(document, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    Submission failed;
    failed.message =
        std::string("The print job's document could not be read: ") + std::strerror(errno);
    return failed;
  }
  struct stat info {};
  const off_t size = ::fstat(fd, &info) == 0 ? info.st_size - ::lseek(fd, 0, SEEK_CUR) : 0;
  const Clock::duration base = currentDeadline();
  const Clock::duration watch = kJobStateWatch;
  const Clock::duration allowed =
      base + watch +
      std::chrono::duration_cast<Clock::duration>(
          base * (static_cast<double>(std::max<off_t>(0, size)) / kBytesPerDeadline));
  const std::string server = destination->server();
  Conversation<Submission> talk(
      [destination = std::move(destination), fd, options, watch] {
        const struct Closer {
          int fd;
          ~Closer() { ::close(fd); }
        } closer{fd};
        Submission result;
        const Connection connection(destination->server());
        if (!connection) {
          result.message = kNotRunning;
          return result;
        }
        http_t* http = connection.http();
        cups_dest_t* dest = destination->dest();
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
        sent = sent && streamDocument(http, fd, &readError);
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
        Clock::time_point until = Clock::now() + watch;
        if (currentTalk != nullptr) until = std::min(until, currentTalk->until);
        const Followed followed = followJob(http, *dest, jobId, id, until);
        if (!followed.failure.empty()) {
          result.message = followed.failure;
          return result;
        }
        result.sent = true;
        result.jobId = id;
        result.held = followed.held;
        result.heldState = followed.heldState;
        result.heldBack = followed.heldBack;
        return result;
      },
      allowed);
  std::optional<Submission> sent = talk.await(wait == WaitFor::KeepEventsGoing, false);
  if (sent) return std::move(*sent);
  Submission missed;
  missed.notAnswering = true;
  missed.message = notAnswering(server);
  return missed;
}

}  // namespace folivex::qt::cups
