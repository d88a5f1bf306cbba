#pragma once

// Kills node n (1-based) of the cluster that scripts/cluster started (ZMB_CLUSTER_DIR) as a
// power cut would, without letting it say goodbye to the others.
void killClusterNode(int n);
