// The kit is headers only; this file gives its library something to build.
#include <MappingKit/Mapping.h>
#include <MappingKit/StreamMapping.h>
