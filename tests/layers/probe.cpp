// Includes one header from where a component's own code would, so the layer
// tests can tell which headers that component can reach.
#include PROBE_HEADER
