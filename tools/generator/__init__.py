"""Composes pin-pulling levels from the shipped prefabs and keeps those the level solver proves."""
