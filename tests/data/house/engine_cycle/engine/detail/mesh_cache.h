/*
 * Declares access by index to cached meshes, and their count.
 */
#pragma once
#include "engine/mesh.h"

int CachedMeshes();
const Mesh& CachedMesh(int i);
