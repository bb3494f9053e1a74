// Fixture: an engine component whose private header includes the component's own header back.
#pragma once
struct Mesh {
  int vertices = 0;
};
int MeshSize(const Mesh& m);
