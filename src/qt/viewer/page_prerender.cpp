#include "qt/viewer/page_prerender.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

#include "folivex/window_events.h"

namespace folivex::qt {

PagePrerender::PagePrerender(PicturePreview& picture, WindowEvents& events, QObject* parent)
    : QObject(parent),
      picture_(picture),
      ev_(events),
      idle_(
          events, [this] { return drawOne(); }, [this] { return budget_ > 0; }, &picture) {
  target_.setAttribute(Qt::WA_DontShowOnScreen);
  picture_.setDrawnPageSource([this] { return find(ev_.page()); });
}

PagePrerender::~PagePrerender() {
  picture_.setDrawnPageSource({});
}

void PagePrerender::setBudget(qsizetype bytes) {
  budget_ = std::max<qsizetype>(0, bytes);
  if (budget_ == 0) going_.reset();
  makeRoom(0, wanted(), -1);
  if (budget_ > 0) idle_.start();
}

qsizetype PagePrerender::bytesKept() const {
  qsizetype n = 0;
  for (const Kept& k : kept_)
    if (k.drawn) n += k.drawn->bytes();
  return n;
}

bool PagePrerender::holds(int page) const {
  return find(page) != nullptr;
}

std::shared_ptr<const DrawnPage> PagePrerender::find(int page) const {
  const float zoom = ev_.zoom();
  const qreal ratio = picture_.devicePixelRatio();
  for (const Kept& k : kept_)
    if (k.page == page && k.zoom == zoom && k.ratio == ratio) return k.drawn;
  return nullptr;
}

bool PagePrerender::tried(int page) const {
  const float zoom = ev_.zoom();
  const qreal ratio = picture_.devicePixelRatio();
  return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
    return k.page == page && k.zoom == zoom && k.ratio == ratio;
  });
}

void PagePrerender::pageShown(int page) {
  if (page != shown_ && shown_ > 0) direction_ = page >= shown_ ? 1 : -1;
  shown_ = page;
  // A page is drawn from where the control stands when it is drawn (the printer's margins of
  // the section shown come with it). A flip that took its page drawn ahead leaves the control
  // where those pages were drawn from; one that could not take it shows that the control now
  // stands elsewhere, and so may a page played without one: what was not drawn from here is
  // then drawn again.
  // A page half drawn was drawn from where the control stood before this play.
  going_.reset();
  const bool substituted = picture_.substitutedPlays() != substitutedSeen_;
  const bool redrawn = picture_.redrawnPlays() != redrawnSeen_;
  substitutedSeen_ = picture_.substitutedPlays();
  redrawnSeen_ = picture_.redrawnPlays();
  if (redrawn)
    kept_.clear();
  else if (!substituted)
    std::erase_if(kept_, [&](const Kept& k) { return k.from != page; });
  dropUnfitting();
  if (budget_ > 0) idle_.start();
}

std::vector<int> PagePrerender::wanted() const {
  std::vector<int> pages;
  const int last = ev_.lastPage();
  auto add = [&](int p) {
    if (p >= 1 && p <= last && std::find(pages.begin(), pages.end(), p) == pages.end())
      pages.push_back(p);
  };
  add(shown_ + 1);
  add(shown_ - 1);
  for (int i = 2; i <= kFurtherPages + 1; ++i) add(shown_ + i * direction_);
  return pages;
}

bool PagePrerender::canWork() const {
  // Only while the preview waits for the user with its page on the picture: not while a page is
  // played (the picture is disabled then), not while printing, not under a menu or a message box.
  return budget_ > 0 && ev_.previewActive() && picture_.isEnabled() && shown_ == ev_.page() &&
         !idle_.heldUp();
}

void PagePrerender::dropUnfitting() {
  const float zoom = ev_.zoom();
  const qreal ratio = picture_.devicePixelRatio();
  std::erase_if(kept_, [&](const Kept& k) {
    return k.zoom != zoom || k.ratio != ratio || k.page > ev_.lastPage();
  });
}

long PagePrerender::rank(int page, const std::vector<int>& wanted) const {
  auto it = std::find(wanted.begin(), wanted.end(), page);
  // The page on the picture comes after every wanted page and before any other.
  if (page == shown_) return static_cast<long>(wanted.size());
  return it == wanted.end() ? static_cast<long>(wanted.size()) + 1 + std::abs(page - shown_)
                            : static_cast<long>(it - wanted.begin());
}

void PagePrerender::makeRoom(qsizetype bytes, const std::vector<int>& wanted, long forRank) {
  while (!kept_.empty() && bytesKept() + bytes > budget_) {
    auto worst = std::max_element(kept_.begin(), kept_.end(), [&](const Kept& a, const Kept& b) {
      return rank(a.page, wanted) < rank(b.page, wanted);
    });
    // Only pages worth less than the one that needs the room give way to it.
    if (rank(worst->page, wanted) <= forRank) return;
    kept_.erase(worst);
  }
}

bool PagePrerender::drawOne() {
  if (!canWork()) return false;
  dropUnfitting();
  const std::vector<int> pages = wanted();
  const float zoom = ev_.zoom();
  const qreal ratio = picture_.devicePixelRatio();
  if (going_) {
    // Drawn on as long as it is still wanted as it is being drawn.
    const bool stillWanted = going_->zoom == zoom && going_->ratio == ratio &&
                             going_->from == shown_ && !tried(going_->page) &&
                             std::find(pages.begin(), pages.end(), going_->page) != pages.end();
    if (stillWanted) return goOn();
    going_.reset();
  }
  for (int page : pages) {
    if (tried(page)) continue;
    // Room for one more page of about the size of the picture's.
    const qsizetype expected = picture_.image().sizeInBytes();
    if (expected > budget_) return false;
    const long worth = rank(page, pages);
    makeRoom(expected, pages, worth);
    // Everything kept is worth more than this page: nothing more to draw.
    if (bytesKept() + expected > budget_) return false;
    target_.setDevicePixelRatioOverride(ratio);
    target_.recordNextPlay();
    going_ = Going{ev_.beginRender(page, target_, zoom), page, shown_, zoom, ratio, worth};
    return goOn();
  }
  return false;
}

bool PagePrerender::goOn() {
  if (!ev_.renderSlice(*going_->render, kRecordsPerSlice)) return true;
  const Going done = std::move(*going_);
  going_.reset();
  std::shared_ptr<const DrawnPage> drawn = target_.takeDrawnPage();
  ++rendered_;
  if (!done.render->drawn() || !drawn) {
    // Not drawn again at this zoom: a page that cannot be rendered is played as usual.
    kept_.push_back(Kept{done.page, done.from, done.zoom, done.ratio, nullptr});
    return true;
  }
  makeRoom(drawn->bytes(), wanted(), done.worth);
  if (bytesKept() + drawn->bytes() > budget_) return false;
  kept_.push_back(Kept{done.page, done.from, done.zoom, done.ratio, std::move(drawn)});
  return true;
}

void PagePrerender::forget() {
  idle_.stop();
  going_.reset();
  kept_.clear();
  shown_ = 0;
  direction_ = 1;
}

}  // namespace folivex::qt
