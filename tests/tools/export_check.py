#!/usr/bin/env python3
"""tavelo-report's exports read by other programs: the CSV files by Python's csv module, the journal
by hledger, whose balance of every category must be the settlement's figure for the year.

usage: export_check.py TAVELO_REPORT WORK_FOLDER

Skips (exit 77) when hledger is missing, unless CI=true: there it must be installed."""
import csv
import io
import os
import re
import shutil
import struct
import subprocess
import sys

SKIP = 77

# Rows: income 0 雑益, 1 給与, 2 臨時収入; expense 0 雑費, 1 食費, 2 住居費, 3 光熱費, 4 通信費;
# accounts 0 みずほ, 1 ゆうちょ.
INCOME = ["給与", "臨時収入"]
EXPENSE = ["食費", "住居費", "光熱費", "通信費"]
ACCOUNTS = ["みずほ", "ゆうちょ"]
# Fiscal year 2025 (April 2025 to March 2026): month, day, kind, category, account, amount, description.
ENTRIES = [
    (4, 1, 2, 2, 0, 80000, "4月分家賃"),
    (4, 3, 3, 0, 1, 10000, "預け入れ"),
    (4, 5, 1, 0, 0, 3000, "お小遣い"),
    (4, 10, 6, 3, 1, 6500, '電気代,ガス代 "東京"'),
    (4, 15, 4, 0, 1, 20000, "引き出し"),
    (4, 25, 5, 1, 0, 250000, "4月分給料"),
    (4, 28, 2, 1, 0, 12345, "=1+2 スーパー"),
    (5, 2, 2, 1, 0, 4200, "八百屋; 野菜"),
    (5, 20, 6, 4, 1, 5000, "携帯電話"),
    (12, 25, 5, 2, 1, 30000, "株式配当"),
    (2, 29, 2, 1, 0, 500, "閏日"),  # a year file may hold 29 February of any year
    (3, 15, 2, 0, 0, 1234, "文房具"),
]
KINDS = ["入金", "出金", "預金預入", "預金引出", "自動振込", "自動引出"]


def name(text):
    data = text.encode("cp932")
    return bytes([len(data)]) + data


def write_ledger(folder):
    """The definition file and the year file of 2025, with the sums of 2024 (no file) before it."""
    income = sum(e[5] for e in ENTRIES if e[2] in (1, 5))
    expense = sum(e[5] for e in ENTRIES if e[2] in (2, 6))
    account_in = [sum(e[5] for e in ENTRIES if e[2] in (3, 5) and e[4] == a) for a in range(2)]
    account_out = [sum(e[5] for e in ENTRIES if e[2] in (4, 6) and e[4] == a) for a in range(2)]
    definitions = b"ZMO" + struct.pack(">HH", 100, 120)
    for names in (INCOME, EXPENSE, ACCOUNTS):
        definitions += bytes([len(names)]) + b"".join(name(n) for n in names)
    definitions += struct.pack(">HBB", 2024, 4, 2)
    definitions += struct.pack(">IIII", 300000, 250000, income, expense)
    definitions += struct.pack(">IIII", 0, 0, account_in[0], account_out[0])
    definitions += struct.pack(">IIII", 100000, 20000, account_in[1], account_out[1])
    with open(os.path.join(folder, "zenmo.def"), "wb") as f:
        f.write(definitions)
    lines = []
    for month, day, kind, category, account, amount, description in ENTRIES:
        quoted = '"' + description.replace('"', '""') + '"'
        lines.append(f'"{month:02}/{day:02}",{quoted},{kind},{category},{account},{amount}\r\n')
    with open(os.path.join(folder, "2025.zmo"), "wb") as f:
        f.write("".join(lines).encode("cp932"))


def run(tool, folder, *args):
    result = subprocess.run([tool, "--data-dir", folder, *args], capture_output=True)
    if result.returncode != 0:
        sys.exit(f"tavelo-report {' '.join(args)} failed: {result.stderr.decode()}")
    return result.stdout


def category_name(kind, category):
    if kind in (1, 5):
        return (["雑益"] + INCOME)[category]
    if kind in (2, 6):
        return (["雑費"] + EXPENSE)[category]
    return ""


def expected_csv_rows():
    rows = []
    for month, day, kind, category, account, amount, description in ENTRIES:
        year = 2025 if month >= 4 else 2026
        day = 28 if (month, day) == (2, 29) else day
        text = "'" + description if description[0] in "=+-@" else description
        rows.append(["2025", f"{year}-{month:02}-{day:02}", text, KINDS[kind - 1], category_name(kind, category),
                     ACCOUNTS[account] if kind >= 3 else "", str(amount)])
    return rows


def check_csv(tool, folder):
    header = ["年度", "日付", "摘要", "種別", "分類", "金融機関", "金額"]
    utf8 = run(tool, folder, "csv", "2025")
    if not utf8.startswith(b"\xef\xbb\xbf"):
        sys.exit("the UTF-8 CSV has no byte order mark")
    sjis = run(tool, folder, "csv", "2025", "--sjis")
    for data, encoding in ((utf8, "utf-8-sig"), (sjis, "cp932")):
        rows = list(csv.reader(io.StringIO(data.decode(encoding), newline="")))
        if rows[0] != header:
            sys.exit(f"{encoding}: header {rows[0]}")
        if rows[1:] != expected_csv_rows():
            sys.exit(f"{encoding}: rows differ:\n{rows[1:]}\nexpected\n{expected_csv_rows()}")
    april = list(csv.reader(io.StringIO(run(tool, folder, "csv", "2025", "4").decode("utf-8-sig"), newline="")))
    if len(april) != 1 + 7:
        sys.exit(f"the CSV of April has {len(april) - 1} rows")
    found = list(csv.reader(io.StringIO(run(tool, folder, "search", "--text", "ｶﾞｽ", "--from", "2025-04-01", "--csv").decode("utf-8-sig"),
                                        newline="")))
    if found[1:] != [expected_csv_rows()[3]]:
        sys.exit(f"the search's CSV: {found}")


def settlement_figures(tool, folder):
    """Category → amount from the settlement report of the year, as 決算 prints it."""
    figures = {}
    for line in run(tool, folder, "settlement", "2025").decode().splitlines():
        cells = line.split("│")
        if len(cells) != 8:
            continue
        for side, name_cell, amount_cell in (("income", cells[1], cells[2]), ("expenses", cells[4], cells[5])):
            name, amount = name_cell.strip(), amount_cell.strip().replace(",", "")
            if name and re.fullmatch(r"-?\d+", amount) and "の　部" not in name:
                figures[f"{side}:{name}"] = int(amount)
    return figures


def check_journal(tool, folder, work):
    hledger = shutil.which("hledger")
    if hledger is None:
        if os.environ.get("CI") == "true":
            sys.exit("hledger is not installed (scripts/install-deps.sh installs it)")
        print("SKIP: hledger is not installed; the journal is not checked")
        return False
    journal = os.path.join(work, "2025.journal")
    run(tool, folder, "--output", journal, "journal", "2025")
    result = subprocess.run([hledger, "-f", journal, "balance", "--flat", "--no-total", "-O", "csv"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"hledger refused the journal: {result.stderr}")
    balances = {}
    for account, amount in list(csv.reader(io.StringIO(result.stdout)))[1:]:
        balances[account] = int(amount.replace("JPY", "").replace(",", "").strip())
    figures = settlement_figures(tool, folder)
    if len(figures) != 8:
        sys.exit(f"the settlement report gave {figures}")
    for account, amount in figures.items():
        got = balances.get(account)
        expected = -amount if account.startswith("income:") else amount
        if got != expected:
            sys.exit(f"{account}: hledger {got}, 決算 {amount}")
    holdings = sum(v for k, v in balances.items() if k.startswith("assets:"))
    years = run(tool, folder, "years").decode().splitlines()
    closing = int(next(line for line in years if line.startswith("2025年度")).split()[-1].replace(",", ""))
    if holdings != closing:
        sys.exit(f"assets {holdings} against the year-end holdings {closing}")
    return True


def main():
    tool, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "data")
    os.makedirs(folder)
    write_ledger(folder)
    check_csv(tool, folder)
    if not check_journal(tool, folder, work):
        return SKIP
    print("the CSV files and the journal read back as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
