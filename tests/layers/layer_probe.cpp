// A source compiled as if it belonged to one plug-in layer, to show which headers
// that layer reaches: the build names the header to include in HB_PROBE_HEADER.
#include HB_PROBE_HEADER

// Give the object file a symbol of its own.
int hb_LayerProbe() { return 0; }
