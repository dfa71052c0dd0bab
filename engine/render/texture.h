#pragma once

#include <string>

namespace Engine {

// An image a material samples. Pixels live with the backend; the scene side knows names and sizes.
class Texture {
 public:
  Texture() = default;
  Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
  virtual ~Texture() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Width() const { return width_; }
  int Height() const { return height_; }

 protected:
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace Engine
