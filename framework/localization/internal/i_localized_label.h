#pragma once

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/text/font.h"

namespace Velmora::Localization {

// A label widget laid out by LocalizedLabelController: it tells the controller how much room it
// has and how it draws, and takes back the final text with the scale that makes it fit.
class ILocalizedLabel {
 public:
  virtual ~ILocalizedLabel() = default;

  virtual ::Engine::Event<ILocalizedLabel&>& FontChanged() = 0;
  virtual float MaximumWidth() const = 0;
  virtual float MaximumHeight() const = 0;
  virtual float LineSpacing() const = 0;
  virtual int FontSize() const = 0;
  // Whether the text may be shrunk (and wrapped) to fit the maximum size.
  virtual bool Resize() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool SupportRichText() const = 0;
  virtual bool AlwaysApplyBiDi() const = 0;
  virtual void SetAlwaysApplyBiDi(bool value) = 0;
  virtual std::optional<::Engine::Font> Font() const = 0;
  virtual void SetFont(const ::Engine::Font& font) = 0;
  virtual ::Engine::SyntheticStyle FontStyle() const = 0;
  // The scene object named in log lines; may be null.
  virtual const ::Engine::Object* Context() const = 0;
  virtual float FontPixelScale() const = 0;
  virtual void ApplyScale(float scale) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Updated() = 0;
};

}  // namespace Velmora::Localization
