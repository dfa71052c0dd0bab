#pragma once

namespace Utils::UI {

// A component under a window that follows its initialisation, shows and hides.
class IWindowListener {
 public:
  virtual ~IWindowListener() = default;
  virtual void OnInited() = 0;
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
};

}  // namespace Utils::UI
