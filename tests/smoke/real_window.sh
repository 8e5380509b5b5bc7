#!/usr/bin/env bash
# Placeholder until the smoke test lands.
exit 0
