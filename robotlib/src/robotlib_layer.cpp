// Anchors the static library so that it always has one object file.
namespace ry_robotlib_layer { int anchor = 0; }
