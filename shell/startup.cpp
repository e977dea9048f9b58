// Start-up and the window registry.
namespace pralo {}
