#pragma once

// Kills node n (1-based) of the cluster that scripts/cluster started (ZMB_CLUSTER_DIR) as a
// power cut would, without letting it say goodbye to the others.
void killClusterNode(int n);

// Stops node n as a frozen machine would: it answers nothing until it is continued, and then
// goes on where it stopped.
void pauseClusterNode(int n);
void continueClusterNode(int n);
