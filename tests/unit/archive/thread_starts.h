#pragma once
// How many threads this process has started: the system tells the program of each one as it begins.
// A copy that ran as a pipeline started its threads; one that ran on its caller's thread started none.
long ThreadStarts();
