#pragma once

// Opens the library's stores to the replica engines below them (ReplicaPorte): a project a
// replica deleted goes through its store, leaving its tombstone, and a change a replica
// brought in moves the library's revision, so the screens reload.

namespace orv::ui {

void installaPorteReplica();

}  // namespace orv::ui
