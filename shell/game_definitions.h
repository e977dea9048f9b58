#pragma once
// The game's window definitions, embedded at build time.

// Makes every window definition known to the toolkit under its class name.
void RegisterGameDefinitions();
