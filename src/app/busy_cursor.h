#pragma once
// The application-wide busy cursor, switched on and off (not counted).
void Wait();
void NoWait();
