// Anchors the framework library until its first sources land.
