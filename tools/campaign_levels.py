"""The campaign's pin-pulling levels in play order, as the lay-out tool last wrote them: the level numbers of the
director's `Levels` list in the start scene (shared by tools/campaign_curve.py and tools/play_campaign.py)."""
import json
import os


def _find_levels(node):
    if isinstance(node, dict):
        if isinstance(node.get("Levels"), list):
            return node["Levels"]
        node = list(node.values())
    if isinstance(node, list):
        for value in node:
            found = _find_levels(value)
            if found is not None:
                return found
    return None


def campaign_levels(content_dir):
    """The level numbers in play order, or None when the start scene lists no Levels."""
    with open(os.path.join(content_dir, "scenes", "Start.json")) as f:
        return _find_levels(json.load(f)) or None
