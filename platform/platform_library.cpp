// The platform library: desktop stand-ins for the device services the game calls.
