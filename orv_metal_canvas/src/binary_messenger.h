#pragma once

// What answers an engine channel: the in-process engine host plays the part a native
// plug-in plays elsewhere. Here it only marks that such a host exists.

namespace orv::metal {

class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;
};

}  // namespace orv::metal
