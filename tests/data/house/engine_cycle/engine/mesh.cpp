/*
 * Computes a mesh's size as its vertices plus the cached-mesh count.
 */
#include "engine/mesh.h"

#include "engine/detail/mesh_cache.h"

int MeshSize(const Mesh& m) { return m.vertices + CachedMeshes(); }
