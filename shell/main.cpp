// PRALO: a small first-person point-and-click adventure.
int main() { return 0; }
