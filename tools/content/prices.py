"""The shop's prices of characters, themes and accessories, in one table.

The builders write each item with a price of their own; write() (content.py)
sets the price of every item listed here instead, so the economy is tuned in
one place. The prices come from playing, not from a formula: run
`python3 tools/balance.py` (the README's "The economy" says what it aims for
and shows its table), change the table, rebuild the content and run it again.

Items the shop sells but this table does not list keep their builder's price;
an entry that names no item of the content is an error (check_all_used).
"""

# (kind, name) -> (coins, premium). Accessories are named "Character:Accessory".
PRICES = {
    ("character", "Hopper"): (2800, 0),
    ("character", "Raccoon"): (3200, 0),
    ("character", "Waddles"): (3400, 0),
    ("character", "Bolt"): (3800, 0),
    ("character", "Ember"): (4200, 0),
    ("theme", "Canyon"): (4000, 5),
    ("theme", "Winter"): (4500, 8),
    ("theme", "Candy"): (5000, 10),
    ("theme", "NightTime"): (5500, 20),
    ("accessory", "Zudaza:Party Hat"): (2400, 0),
    ("accessory", "Zudaza:Winter Scarf"): (2600, 0),
    ("accessory", "Zudaza:Headphones"): (3000, 3),
    ("accessory", "Hopper:Flower Crown"): (2500, 0),
    ("accessory", "Hopper:Carrot Satchel"): (2700, 0),
    ("accessory", "Raccoon:Sunglasses"): (2600, 0),
    ("accessory", "Raccoon:Baseball Cap"): (2800, 0),
    ("accessory", "Raccoon:Loot Backpack"): (3200, 3),
    ("accessory", "Waddles:Bow Tie"): (2700, 0),
    ("accessory", "Waddles:Top Hat"): (2900, 0),
    ("accessory", "Bolt:Radar Dish"): (3000, 0),
    ("accessory", "Bolt:Jet Pack"): (3400, 5),
    ("accessory", "Ember:Aviator Goggles"): (3100, 0),
    ("accessory", "Ember:Hero Cape"): (3600, 8),
}

used = set()


def _set(node, key, coins_key="cost", premium_key="premiumCost"):
    price = PRICES.get(key)
    if price is None:
        return
    node[coins_key], node[premium_key] = price
    used.add(key)


def _walk(node, owner):
    if isinstance(node, dict):
        kind = node.get("type")
        if kind == "Character":
            owner = node.get("characterName", owner)
            _set(node, ("character", owner))
        elif kind == "CharacterAccessories" and owner:
            _set(node, ("accessory", "%s:%s" % (owner, node.get("accessoryName"))))
        elif kind == "ThemeData":
            _set(node, ("theme", node.get("themeName")))
        for value in node.values():
            _walk(value, owner)
    elif isinstance(node, list):
        for value in node:
            _walk(value, owner)


def apply(data):
    """Sets the table's prices on the items in `data` (one asset file's content), in place."""
    assets = data.get("assets", [data]) if isinstance(data, dict) else []
    for asset in assets:
        template = asset.get("template") if isinstance(asset, dict) else None
        if template:
            # The accessories sit below the template's root, which carries the Character.
            owner = next((c.get("characterName") for c in template.get("components", [])
                          if c.get("type") == "Character"), None)
            _walk(template, owner)
        elif isinstance(asset, dict):
            _walk(asset, None)
    return data


def check_all_used():
    """Raises when an entry of the table priced nothing: a renamed or removed item."""
    unused = sorted(set(PRICES) - used)
    if unused:
        raise RuntimeError("tools/content/prices.py prices items the content does not have: %s"
                           % ", ".join("%s %s" % k for k in unused))
