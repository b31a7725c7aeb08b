// The standard font object behind the control's `font` property.
#pragma once

#include <cmath>
#include <string>

#include "folivex/export.h"

namespace folivex {

// A plain font description shared by reference between the control and its host. The host may
// keep the object it reads from `font()` and change it; the control's font members do not follow
// such changes until a font property is set or the object is handed back through `setFont`.
// Sizes are held as fixed-point values with four decimals: 12.34567 is kept as 12.3457.
class FOLIVEX_EXPORT StdFont {
 public:
  StdFont() = default;
  StdFont(std::string name, double size) : name_(std::move(name)) { setSize(size); }
  virtual ~StdFont() = default;

  const std::string& Name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  double Size() const { return size_; }
  void setSize(double size) { size_ = std::nearbyint(size * 10000.0) / 10000.0; }
  bool Bold() const { return bold_; }
  void setBold(bool v) { bold_ = v; }
  bool Italic() const { return italic_; }
  void setItalic(bool v) { italic_ = v; }
  bool Underline() const { return underline_; }
  void setUnderline(bool v) { underline_ = v; }
  bool Strikethrough() const { return strikethrough_; }
  void setStrikethrough(bool v) { strikethrough_ = v; }

 private:
  // A new object carries the platform's default font.
  std::string name_ = "Sans Serif";
  double size_ = 8.25;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool strikethrough_ = false;
};

}  // namespace folivex
