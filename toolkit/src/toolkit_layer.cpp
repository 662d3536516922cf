// Anchors the static library so that it always has one object file.
namespace ry_toolkit_layer { int anchor = 0; }
